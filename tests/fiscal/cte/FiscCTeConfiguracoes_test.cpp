// The CT-e configuration: model and version, the CT-e folders, INI keys.
#include "fiscal/core/FiscDFe.h"
#include "fiscal/cte/FiscCTeConfiguracoes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace fisc;
using namespace fisc::cte;
using trandor::test::TempDir;

namespace {

// Stands for the CT-e component: its model name follows Geral.ModeloDF.
class ComponenteCTe : public TFiscDFe {
public:
    ComponenteCTe() : TFiscDFe([](TFiscDFe* o) { return std::make_unique<TConfiguracoesCTe>(o); }) {}
    TConfiguracoesCTe& Conf() const { return static_cast<TConfiguracoesCTe&>(Configuracoes()); }
    std::string GetNomeModeloDFe() const override { return ModeloCTeToNome(Conf().Geral().ModeloDF()); }
};

// Works on the text of the paths without touching the disk, so a folder that was never created can
// still be compared. For the base /tmp/x, the path /tmp/x/CTe gives CTe.
std::string Rel(const std::string& p, const TempDir& base) {
    return std::filesystem::path(p).lexically_relative(base.path()).string();
}

trandor::DateTime Em(int a, int m, int d) { return trandor::DateTime{trandor::Date{a, m, d}, {}}; }

} // namespace

TEST(FiscCTeConfiguracoes, ValoresIniciaisEModelo) {
    ComponenteCTe comp;
    auto& c = comp.Conf();
    EXPECT_EQ(c.SessaoIni(), "CTe");
    EXPECT_EQ(c.WebServices().ResourceName, "FiscCTeServicos");
    EXPECT_EQ(c.Geral().ModeloDF(), TModeloCTe::moCTe);
    EXPECT_EQ(c.Geral().ModeloDFCodigo(), 57);
    EXPECT_EQ(c.Geral().VersaoDF(), TVersaoCTe::ve300);
    EXPECT_TRUE(c.Arquivos().PathCTe.empty() && c.Arquivos().PathInu.empty() && c.Arquivos().PathEvento.empty() &&
                c.Arquivos().PathArquivoMunicipios.empty());
    // One component goes through three models to show that the code is derived from the model: 57
    // at the start, 67 after moCTeOS and 64 after moGTVe, with no separate call to set the number.
    c.Geral().SetModeloDF(TModeloCTe::moCTeOS);
    EXPECT_EQ(c.Geral().ModeloDFCodigo(), 67);
    c.Geral().SetModeloDF(TModeloCTe::moGTVe);
    EXPECT_EQ(c.Geral().ModeloDFCodigo(), 64);
}

TEST(FiscCTeConfiguracoes, PastaDoCTePorModelo) {
    TempDir base("fisc-cte-path");
    ComponenteCTe comp;
    auto& a = comp.Conf().Arquivos();
    a.PathCTe = base.path().string();
    a.SepararPorModelo = true;
    a.AdicionarLiteral = true;
    struct Caso { int modelo; TModeloCTe doComponente; const char* esperado; };
    // The field modelo is the number handed to GetPathCTe and doComponente the model set on the
    // component. A known number wins, so 57 on a GTVe component still gives CTe; zero falls back
    // to the component, so GTVe gives GTVe. With both folder options on, a model name equal to the
    // literal appears once, not as CTeOS/CTeOS.
    const Caso casos[] = {
        {67, TModeloCTe::moCTe, "CTeOS"},   // the model name and the literal coincide
        {57, TModeloCTe::moGTVe, "CTe"},
        {0, TModeloCTe::moGTVe, "GTVe"},
        {0, TModeloCTe::moCTe, "CTe"},
        // An unknown number leaves the name empty: the generic rule then
        // takes the component's model name, and no literal is added.
        {99, TModeloCTe::moCTeOS, "CTeOS"},
    };
    for (const auto& c : casos) {
        comp.Conf().Geral().SetModeloDF(c.doComponente);
        EXPECT_EQ(Rel(a.GetPathCTe(Em(2024, 3, 1), "", "", c.modelo), base), c.esperado) << c.modelo;
    }
    // A configuration built without an owner has no component to ask for a model name. The lookup
    // must cope with the null owner and still arrive at CTe, here with the default arguments of
    // GetPathCTe.
    TConfiguracoesCTe semDono(nullptr);
    semDono.Arquivos().PathCTe = base.path().string();
    semDono.Arquivos().SepararPorModelo = true;
    EXPECT_EQ(Rel(semDono.Arquivos().GetPathCTe(), base), "CTe");
}

TEST(FiscCTeConfiguracoes, InutilizacaoSempreNaDataDeHoje) {
    TempDir base("fisc-cte-inu");
    ComponenteCTe comp;
    auto& a = comp.Conf().Arquivos();
    a.PathInu = base.path().string();
    a.SepararPorAno = true;
    auto hoje = trandor::DateTime::now();
    // The argument is 1 June of last year, chosen so that its year differs from today's. If today
    // falls in 2024, the call receives 2023-06-01 and must still answer 2024; a lookup that used
    // the argument would give 2023.
    std::string p = a.GetPathInu(Em(hoje.date.year - 1, 6, 1));
    EXPECT_EQ(Rel(p, base), std::to_string(hoje.date.year));
}

TEST(FiscCTeConfiguracoes, PastaDeEventos) {
    TempDir base("fisc-cte-ev");
    ComponenteCTe comp;
    auto& a = comp.Conf().Arquivos();
    a.PathEvento = base.path().string();
    a.SepararPorCNPJ = true;
    EXPECT_EQ(Rel(a.GetPathEvento(TdfeTpEvento::teCancelamento, "12.345.678/0001-95"), base), "12345678000195");
    ComponenteCTe comp2;
    auto& b = comp2.Conf().Arquivos();
    b.PathEvento = base.path().string();
    b.AdicionarLiteral = true;
    std::string p = b.GetPathEvento(TdfeTpEvento::teCancelamento);
    EXPECT_EQ(Rel(p, base), "Evento/" + TpEventoToDescStr(TdfeTpEvento::teCancelamento));
    EXPECT_TRUE(std::filesystem::is_directory(p));
    // An event type without short name: the generic folder and a lone separator.
    ASSERT_EQ(TpEventoToDescStr(TdfeTpEvento::teComprEntrega), "");
    std::string q = b.GetPathEvento(TdfeTpEvento::teComprEntrega);
    EXPECT_EQ(q, (base / "Evento").string() + "/");
}

TEST(FiscCTeConfiguracoes, IniComModeloEVersao) {
    ComponenteCTe comp;
    auto& c = comp.Conf();
    c.Geral().SetModeloDF(TModeloCTe::moGTVe);
    c.Geral().SetVersaoDF(TVersaoCTe::ve400);
    c.Arquivos().PathCTe = "/dados/cte";
    c.Arquivos().EmissaoPathCTe = true;
    trandor::IniFile ini;
    c.GravarIni(ini);
    // The INI holds enum ordinals, not the public numbers: moGTVe is stored as 2 although its code
    // is 64, and ve400 as 2 rather than 4.00. Reordering either enum would change what stored
    // files mean.
    EXPECT_EQ(ini.ReadString("CTe", "ModeloDF"), "2");
    EXPECT_EQ(ini.ReadString("CTe", "VersaoDF"), "2");
    auto chaves = ini.ReadSection("CTe");
    auto pos = [&](const char* k) { return std::find(chaves.begin(), chaves.end(), k) - chaves.begin(); };
    EXPECT_LT(pos("SalvarApenasCTeProcessados"), pos("EmissaoPathCTe"));
    EXPECT_LT(pos("PathInu"), pos("PathEvento"));
    EXPECT_LT(pos("PathEvento"), pos("PathArquivoMunicipios"));

    ComponenteCTe outro;
    outro.Conf().LerIni(ini);
    EXPECT_EQ(outro.Conf().Geral().ModeloDF(), TModeloCTe::moGTVe);
    EXPECT_EQ(outro.Conf().Geral().ModeloDFCodigo(), 64);
    EXPECT_EQ(outro.Conf().Geral().VersaoDF(), TVersaoCTe::ve400);
    EXPECT_EQ(outro.Conf().Arquivos().PathCTe, "/dados/cte");
    EXPECT_TRUE(outro.Conf().Arquivos().EmissaoPathCTe);

    // Ordinals out of range leave the settings as they were.
    ini.WriteInteger("CTe", "ModeloDF", 7);
    ini.WriteInteger("CTe", "VersaoDF", -1);
    // Read into the component that already holds moGTVe and ve400. Since a new component starts at
    // moCTe and ve300, a reader that reset to defaults on a bad ordinal would be caught here.
    outro.Conf().LerIni(ini);
    EXPECT_EQ(outro.Conf().Geral().ModeloDF(), TModeloCTe::moGTVe);
    EXPECT_EQ(outro.Conf().Geral().VersaoDF(), TVersaoCTe::ve400);
}

TEST(FiscCTeConfiguracoes, AssignCopiaOsRamosDoCTe) {
    ComponenteCTe a, b;
    a.Conf().Geral().SetModeloDF(TModeloCTe::moCTeOS);
    a.Conf().Geral().SetVersaoDF(TVersaoCTe::ve400);
    a.Conf().Arquivos().PathEvento = "/ev";
    a.Conf().Arquivos().NormatizarMunicipios = true;
    b.Conf().Assign(a.Conf());
    // The model was set on a alone, so 67 on b shows that Assign carries the model together with
    // the code derived from it.
    EXPECT_EQ(b.Conf().Geral().ModeloDFCodigo(), 67);
    EXPECT_EQ(b.Conf().Geral().VersaoDF(), TVersaoCTe::ve400);
    EXPECT_EQ(b.Conf().Arquivos().PathEvento, "/ev");
    EXPECT_TRUE(b.Conf().Arquivos().NormatizarMunicipios);
}

TEST(FiscCTeConfiguracoes, ConversoesDeModeloEVersao) {
    bool ok = false;
    EXPECT_EQ(StrToModeloCTe(ok, "64"), TModeloCTe::moGTVe);
    EXPECT_TRUE(ok);
    // An unknown code gives moCTe, which is also a valid answer, so ok is what tells the two
    // apart. The version lookup follows the same pattern: 3.1 gives ve200 with ok false.
    EXPECT_EQ(StrToModeloCTe(ok, "58"), TModeloCTe::moCTe);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ModeloCTeToStr(TModeloCTe::moCTeOS), "67");
    EXPECT_EQ(ModeloCTeToNome(TModeloCTe::moCTeOS), "CTeOS");
    EXPECT_EQ(DblToVersaoCTe(ok, 3.1), TVersaoCTe::ve200);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(VersaoCTeToDbl(TVersaoCTe::ve400), 4.0);
    EXPECT_EQ(StrToVersaoCTe(ok, "4.00"), TVersaoCTe::ve400);
}
