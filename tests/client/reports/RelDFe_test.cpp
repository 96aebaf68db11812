// The CT-e and MDF-e management reports against the real server with
// numbered documents of each status: groups per status, the totals of each
// status, and the general totals of authorised CT-e only and of every MDF-e
// but the cancelled ones; parties by CNPJ when asked.
#include "client/reports/uForRelCTe_MDFe.h"
#include "tests/client/reports/RelatoriosTeste.h"

#include <QCheckBox>
#include <QRadioButton>

#include <functional>
#include <memory>

using namespace trandor::client;
using trandor::test::Json;
using Value = platform::dataset::Value;

namespace {

// A document's access key: 42 times one digit, the manifest's number and the
// check digit the server verifies.
std::string chaveDoc(char digito, const std::string& n)
{
    std::string k = std::string(42, digito) + n;
    int soma = 0, peso = 2;
    for (auto it = k.rbegin(); it != k.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return k + static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

class RelDFe : public test::RelatoriosTeste<trandor::test::CTeTeste> {
protected:
    // A numbered CT-e of the company with its sender and recipient.
    int64_t emiteCTe(int numero, const std::string& letra, const std::string& data, const std::string& valor)
    {
        const int64_t id = salva(novo(emp_, {{"CLI_REMETENTE_ID", rem_}, {"CLI_DESTINATARIO_ID", dest_},
                                             {"VAL_TOTPREST", valor}, {"VAL_RECEB", valor},
                                             {"CTeQuantCarga", Json::array({{{"QUANTCAR_ID", -1}, {"QUANTIDADE", 12.5},
                                                                             {"TIP_MEDIDA", "PESO BRUTO"}}})}}));
        numera(emp_, id, numero, letra, std::string(43, '3') + std::to_string(numero % 10), data);
        return id;
    }
    // A numbered manifest with its route, one unloading city with two
    // documents and, when `vale`, a toll voucher.
    int64_t emiteMDFe(int numero, const std::string& letra, const std::string& data, const std::string& valor,
                      bool vale = false)
    {
        const std::string n = std::to_string(numero);
        Json corpo{{"MANIFESTO_ID", 0}, {"EMPRESAS_ID", emp_}, {"SERIE", "1"}, {"VALOR_CARGA", valor},
                   {"PESO_CARGA", 1200.5}, {"UF_CARGA", 20},
                   {"MDFeInfPercurso", Json::array({{{"INFPERCURSO_ID", -1}, {"ESTADOS_ID", 17}}})},
                   {"MDFeInfMunicipiosC", Json::array({{{"INFMUNICIPIOSC_ID", -1}, {"MUNICIPIOS_ID", 1}}})},
                   {"MDFeInfMunicipiosD",
                    Json::array({{{"INFMUNICIPIOSCD_ID", -1}, {"MUNICIPIOS_ID", 2},
                                  {"MDFeInfDoc", Json::array({{{"INFDOCMANIFESTO_ID", -1}, {"CHAVE", chaveDoc('7', n)}},
                                                              {{"INFDOCMANIFESTO_ID", -2}, {"CHAVE", chaveDoc('8', n)}}})}}})},
                   {"MDFeSeguro", Json::array({{{"SEGUROMANIFESTO_ID", -1}, {"APOLICE", "AP-" + std::to_string(numero)},
                                                {"AVERBACAO", "AV1"}}})}};
        if (vale)
            corpo["MDFeModRod"] = Json::array(
                {{{"MODALRODOVIARIOM_ID", -1}, {"EMPRESAS_ID", emp_},
                  {"MDFeValePedagio", Json::array({{{"VALPEDAGIOMANIFESTO_ID", -1}, {"TIPO_PESSOA", "F"},
                                                    {"CPF_RESP", "12345678909"}, {"CNPJ_FORN", "11222333000181"},
                                                    {"NUM_COMPROVANTE", "998877"}, {"VALOR_VALE", "35,10"}}})}}});
        auto r = srv_->post(base("TfSMMDFe") + "MDFe", corpo.dump());
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
        const int64_t id = std::stoll(Json::parse(r->body).at(0).at("MANIFESTO_ID").get<std::string>());
        executa("INSERT INTO MANIFESTO_NUM (MANIFESTO_NUM_ID, EMPRESAS_ID, MANIFESTO_ID, NUMERO, C_STATUS, STATUS,"
                " AMBIENTE, DATA_EMISSAO, CHAVE_ACESSO) VALUES (0, ?, ?, ?, ?, 'Autorizado o uso', 0, ?, ?)",
                {Value{emp_}, Value{id}, Value{int64_t{numero}}, Value{letra}, Value{trandor::Date::fromBr(data)},
                 Value{"3527011122233300018158001" + std::to_string(1000000000 + numero) + "0"}});
        return id;
    }
    void SetUp() override
    {
        RelatoriosTeste::SetUp();
        rem_ = novoCliente(emp_, "Remetente Ação", {endereco("R", principal())});
        dest_ = novoCliente(emp_, "Destinatário Três Irmãos", {endereco("D", principal())});
    }
    int64_t rem_ = 0, dest_ = 0;
};

struct CasoDFe {
    const char* nome;
    std::function<TfForRelDFe*()> cria;
    int status;                       // index of "Status"
    std::vector<std::string> textos;  // in the PDF
    std::vector<std::string> ausentes;
};

// Authorised and cancelled CT-e, authorised, closed and cancelled MDF-e:
// every document is listed and counted, and its status group totals it; the
// general total leaves out the cancelled CT-e and MDF-e.
TEST_F(RelDFe, TotalsPerStatusAndGeneralTotal)
{
    executa("UPDATE CLIENTES SET ID_INTERNO = 42, CNPJ = '11222333000181' WHERE CLIENTES_ID = ?", {Value{rem_}});
    executa("UPDATE CLIENTES SET ID_INTERNO = 43 WHERE CLIENTES_ID = ?", {Value{dest_}});
    emiteCTe(1, "A", "10/01/2027", "1.000,00");
    emiteCTe(2, "A", "12/01/2027", "250,50");
    emiteCTe(3, "C", "11/01/2027", "500,00");
    executa("UPDATE CONHECIMENTO_NUM SET STATUS = 'Cancelado' WHERE C_STATUS = 'C' AND EMPRESAS_ID = ?", {Value{emp_}});
    emiteMDFe(1, "A", "10/01/2027", "2.000,00", true);
    emiteMDFe(2, "E", "11/01/2027", "300,00");
    emiteMDFe(3, "C", "12/01/2027", "4.000,00");
    executa("UPDATE MANIFESTO_NUM SET STATUS = 'Encerrado' WHERE C_STATUS = 'E' AND EMPRESAS_ID = ?", {Value{emp_}});
    const std::vector<CasoDFe> casos{
        {"CTe_Detalhamento", [] { return new TfForRelCTe_Detalhamento; }, 0,
         {"Relatório de Conhecimento de Transporte Eletrônico", "REMETENTE", "DESTINATARIO", "EMITIDO", "CANCELADO",
          "42 - Remetente Ação", "Chave de Acesso", "QUANTIDADES DE CARGA", "PESO BRUTO", "12,50",
          "TOTAL POR EVENTO", "R$ 1.250,50", "R$ 500,00", "Total de Documentos 2", "Total de Documentos 1",
          "TOTAL GERAL", "Total Geral de Documentos 3"},
         {"R$ 1.750,50"}},
        {"CTe_Valores", [] { return new TfForRelCTe_Valores; }, 0,
         {"Relatório de Conhecimento de Transporte Eletrônico - Valores", "Val. Tot. Serviço", "Total Diário",
          "Total por Eventos", "Total Geral", "R$ 1.250,50", "Total Geral de Documentos 3", "Destinatário:"},
         {"R$ 1.750,50"}},
        {"CTe_Valores_Cancelados", [] { return new TfForRelCTe_Valores; }, 2,
         {"Total por Eventos", "R$ 500,00", "Total Geral de Documentos 1"}, {"R$ 1.250,50"}},
        {"MDFe_Detalhamento", [] { return new TfForRelMDFe_Detalhamento; }, 0,
         {"Relatório de Manifesto de Documentos Fiscais Eletronicos", "UF CARGA", "PESO CARGA", "1200,50", "STATUS",
          "INFORMACOES DE MUNICIPIOS DE CARGA", "SEGUROS", "ENCERRADO", "AP-2", "TOTAL POR EVENTO", "R$ 4.000,00",
          "Total de Documentos 1", "TOTAL GERAL", "R$ 2.300,00", "Total Geral de Documentos 3",
          "INFORMACOES DE MUNICIPIOS DE DESCARGA", chaveDoc('7', "1"), "INFORMACOES DE PERCURSO",
          "VALE PEDÁGIO", "12345678909", "998877", "R$ 35,10"},
         // only the first document of an unloading city
         {"R$ 6.300,00", chaveDoc('8', "1")}},
        {"MDFe_Valores", [] { return new TfForRelMDFe_Valores; }, 0,
         {"Relatório de Manifesto de Documentos Fiscais Eletronicos - Valores", "CHAVE DE ACESSO", "R$ 2.300,00",
          "Total Geral de Documentos 3"},
         {"R$ 6.300,00"}},
        {"MDFe_Valores_Encerrados", [] { return new TfForRelMDFe_Valores; }, 2,
         {"R$ 300,00", "Total Geral de Documentos 1"}, {"R$ 2.000,00", "R$ 4.000,00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<TfForRelDFe> f(c.cria());
        f->Rg_Status.at(c.status)->setChecked(true);
        const std::string texto = confere(*f, std::string("Rel") + c.nome, c.textos, c.ausentes);
        // The route prints only for the manifest with a toll voucher.
        if (std::string(c.nome) == "MDFe_Detalhamento") EXPECT_EQ(ocorrencias(texto, "INFORMACOES DE PERCURSO"), 1u);
    }
}

// With "Informar o CNPJ em detrimento ao Código" the parties show their CNPJ.
TEST_F(RelDFe, PartiesByCnpjWhenAsked)
{
    executa("UPDATE CLIENTES SET ID_INTERNO = 42, CNPJ = '11222333000181' WHERE CLIENTES_ID = ?", {Value{rem_}});
    emiteCTe(7, "A", "10/01/2027", "80,00");
    TfForRelCTe_Valores f;
    f.Cb_CNPJ_Nome->setChecked(true);
    const std::string texto = junta(imprime(f, "RelCTe_Valores_CNPJ"));
    EXPECT_NE(texto.find("11222333000181-Remetente Ação"), std::string::npos) << texto;
}

} // namespace
