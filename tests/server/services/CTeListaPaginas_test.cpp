// The first page of the CT-e list, as the list screen reads it before the
// whole list: after the five filters, "Limite" gives the newest CT-e first
// and at most that many; without it the list is the whole one in key order,
// as before. A page keeps the filters of the list, and a limit that is no
// positive number is left out.
#include "ApoioCTe.h"

using namespace trandor::test;

namespace {

class CTeListaPaginas : public CTeTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }
    std::vector<int64_t> ids(const std::string& consulta)
    {
        const std::string filtros = "Cb_Remetente=%5B%5D&Cb_Destinatario=%5B%5D&Cb_Expedidor=%5B%5D"
                                    "&Cb_Recebedor=%5B%5D&Cb_Tomador=%5B%5D";
        Json lista = get(cte() + "CTe/" + std::to_string(emp_) + "/" + status_ + "/0/0?" + filtros + consulta);
        std::vector<int64_t> r;
        for (const auto& l : lista)
            if (l["CONHECIMENTO_ID"] != 0) r.push_back(n(l["CONHECIMENTO_ID"]));
        return r;
    }
    int64_t emp_ = 0;
    std::string status_ = "0";
};

} // namespace

TEST_F(CTeListaPaginas, OsMaisNovosPrimeiroAteOLimite)
{
    std::vector<int64_t> c;
    for (int i = 0; i < 7; ++i) c.push_back(salva(novo(emp_)));
    numera(emp_, c[1], 11, "A");
    numera(emp_, c[4], 14, "A");
    numera(emp_, c[6], 16, "C");
    auto s = [](std::string v) { return v; };
    struct Caso {
        const char* nome;
        std::string consulta;
        std::vector<int64_t> esperado;
    } casos[] = {
        {"a lista inteira, em ordem", "", c},
        {"os três mais novos", "&Limite=3", {c[6], c[5], c[4]}},
        {"mais do que há", "&Limite=50", {c[6], c[5], c[4], c[3], c[2], c[1], c[0]}},
        {"limite que não é número", "&Limite=" + s("abc"), c},
        {"limite zero", "&Limite=0", c},
        {"limite negativo", "&Limite=-5", c},
    };
    for (const auto& k : casos) EXPECT_EQ(ids(k.consulta), k.esperado) << k.nome;

    // The list's own filters hold in a page.
    status_ = "1";
    EXPECT_EQ(ids("&Limite=1"), std::vector<int64_t>({c[4]}));
    EXPECT_EQ(ids("&Limite=5"), std::vector<int64_t>({c[4], c[1]}));
}
