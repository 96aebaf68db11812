/*
 * Copies dataset rows into the blocks of a fiscal document and checks its ICMS before emission.
 * The address and party functions share one rule, the country code, which decides between the
 * stored data and the fixed values for abroad. Item codes and tax situations are looked up through
 * TFontesCTe, and an item that is not found generally leaves its block at the value it had. The
 * two ICMS checks compare the stored amounts with recalculated ones and either throw or ask the
 * user.
 */
#include "client/cte/uBlocosCTe.h"

#include "client/cte/uLeituraCampos.h"
#include "client/cte/uRegrasFrCTe.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uSysManager.h"
#include "common/uFuncoes.h"

namespace trandor::client::cte_blocos {

using namespace fisc;
using namespace fisc::cte;
using TEndereco = fisc::cte::TEndereco;
using namespace cte_campos;

namespace {
// Compared as text after trimming, so "01058" would count as abroad.
const std::string kBrasil = "1058";
}

// A row without a country counts as being in Brazil.
bool NoBrasil(Dataset& ds, const char* campoPais)
{
    const std::string p = Trim(Txt(ds, campoPais));
    return p.empty() || p == kBrasil;
}

// Anything but exactly "J", an empty value included, is treated as a natural person.
bool PessoaJuridica(Dataset& ds) { return Txt(ds, "TIPO_PESSOA") == "J"; }

// The address rule of every address group.
void Endereco(TEndereco& e, const std::string& cep, const std::string& pais, const std::string& codMun,
              const std::string& nomeMun, const std::string& uf, const std::string& nomePais)
{
    // Only digits reach the conversion: "01310-100" becomes the number 1310100, the leading zero
    // being lost, and a postal code without digits becomes 0.
    const std::string cepDig = SoNumeros(cep);
    e.CEP = cepDig.empty() ? 0 : ParaInt(cepDig);
    const std::string p = Trim(pais);
    if (p.empty() || p == kBrasil) {
        e.cMun = ParaInt(codMun);
        e.xMun = nomeMun;
        e.UF = uf;
        e.cPais = 1058;
        e.xPais = "BRASIL";
    } else {
        // Abroad, the municipality and state passed in are ignored; only the country's code and
        // name come from the row.
        e.cMun = 9999999;
        e.xMun = "EXTERIOR";
        e.UF = "EX";
        e.cPais = ParaInt(p);
        e.xPais = nomePais;
    }
}

// Fills only the postal code, municipality, state and country; the caller sets the street lines,
// as PreencheEnderecoTomador does.
void EnderecoDoCliente(TEndereco& e, Dataset& c)
{
    Endereco(e, Txt(c, "E_CEP"), Txt(c, "E_COD_PAIS"), Txt(c, "E_COD_MUNICIPIO"), Txt(c, "E_NOME_MUNICIPIO"),
             Txt(c, "E_UF"), Txt(c, "E_NOME_PAIS"));
}

// A different pickup or delivery place (first row).
void EnderecoLocalDif(TEndereco& e, Dataset& l, bool semAcentos)
{
    // semAcentos affects the street alone; the other texts are copied as stored.
    e.xLgr = semAcentos ? RetiraAcentos(Txt(l, "ENDER")) : Txt(l, "ENDER");
    e.nro = Txt(l, "NUMERO");
    e.xCpl = Txt(l, "COMPL");
    e.xBairro = Txt(l, "BAIRRO");
    Endereco(e, Txt(l, "CEP"), Txt(l, "E_COD_PAIS"), Txt(l, "COD_MUNICIPIO"), Txt(l, "NOME_MUNICIPIO"), Txt(l, "UF"),
             Txt(l, "E_NOME_PAIS"));
}

// The party document rule: CNPJ or CPF and the state registration.
void DocumentoParte(Dataset& c, std::string& cnpjcpf, std::string& ie)
{
    const bool pj = PessoaJuridica(c);
    if (NoBrasil(c)) {
        if (!pj) {
            cnpjcpf = Txt(c, "CPF");
            // For a natural person ie is not touched, so it keeps whatever the caller had in it.
            return;
        }
        cnpjcpf = Txt(c, "CNPJ");
        // The trimmed, upper-case copy serves only the comparison: " isento " yields "ISENTO",
        // while an actual registration is passed on exactly as stored.
        const std::string reg = Maiusculas(Trim(Txt(c, "INSCESTADUAL")));
        if (reg.empty())
            return;
        ie = reg == "ISENTO" ? "ISENTO" : Txt(c, "INSCESTADUAL");
    } else {
        // A party abroad gets zeros in the length of the document it would have here, 14 for a
        // company and 11 for a person, and no registration.
        cnpjcpf = pj ? std::string(14, '0') : std::string(11, '0');
        ie.clear();
    }
}

// No party, a natural person and a company without a registration all count as non-contributors.
// The country is not considered here.
fisc::TpcnindIEDest IndicadorIE(Dataset* c)
{
    if (!c || !PessoaJuridica(*c))
        return TpcnindIEDest::inNaoContribuinte;
    const std::string reg = Maiusculas(Trim(Txt(*c, "INSCESTADUAL")));
    if (reg.empty())
        return TpcnindIEDest::inNaoContribuinte;
    return reg == "ISENTO" ? TpcnindIEDest::inIsento : TpcnindIEDest::inContribuinte;
}

// Also moves the dataset to its first row, so callers can read fields straight after a true
// answer.
bool TemLinha(Dataset& ds)
{
    if (!ds.active() || ds.recordCount() == 0)
        return false;
    ds.first();
    return true;
}

// The code of an items-combo item: false when the item is not found; a code
// that is not a number throws (the builder fails with its message).
bool Codigo(TFontesCTe& f, Dataset& linha, const char* campo, int& codigo)
{
    // Ids below 1 are not looked up. On a false answer codigo keeps the caller's value.
    const int id = static_cast<int>(Int(linha, campo));
    Dataset* item = id > 0 ? f.ItemCombo(id) : nullptr;
    if (!item)
        return false;
    codigo = CodigoNumerico(Txt(*item, "CTE_LEGENDA"));
    return true;
}

// Tells a missing item, which gives no value, from an item whose legend is empty, which gives
// empty text.
std::optional<std::string> Legenda(TFontesCTe& f, int id)
{
    Dataset* item = id > 0 ? f.ItemCombo(id) : nullptr;
    if (!item)
        return std::nullopt;
    return Txt(*item, "CTE_LEGENDA");
}


void PreencheEmitente(TEmit& e, Dataset& emp_, TFontesCTe& f)
{
    Dataset* emp = &emp_;
    e.CNPJ = SoNumeros(Txt(*emp, "CNPJ"));
    e.IE = Txt(*emp, "INSCESTADUAL");
    e.xNome = RetiraAcentos(Txt(*emp, "NOME"));
    e.xFant = RetiraAcentos(Txt(*emp, "NOMEFANTASIA"));
    e.enderEmit.xLgr = RetiraAcentos(Txt(*emp, "E_LOGRADOURO"));
    e.enderEmit.nro = Txt(*emp, "E_NUMERO");
    e.enderEmit.xCpl = Txt(*emp, "E_COMPLEMENTO");
    e.enderEmit.xBairro = Txt(*emp, "E_BAIRRO");
    const std::string cep = SoNumeros(Txt(*emp, "E_CEP"));
    e.enderEmit.CEP = cep.empty() ? 0 : ParaInt(cep);
    e.enderEmit.fone = SoNumeros(Txt(*emp, "FONE"));
    e.enderEmit.cMun = ParaInt(SoNumeros(Txt(*emp, "E_COD_MUNICIPIO")));
    e.enderEmit.xMun = RetiraAcentos(Txt(*emp, "E_NOME_MUNICIPIO"));
    e.enderEmit.UF = Txt(*emp, "E_UF");
    int cod = 0;
    // Stays at crtNenhum unless the item gives a code from 1 to 4; the range test keeps the cast
    // from producing another value, so a code of 5 changes nothing.
    e.CRT = TCRT::crtNenhum;
    if (Codigo(f, *emp, "REG_TRIBUTARIO_ID", cod) && cod >= 1 && cod <= 4)
        e.CRT = static_cast<TCRT>(cod);
}

std::string RetiraAcentosTomador(Dataset& c, const char* campo) { return RetiraAcentos(Txt(c, campo)); }
std::string FoneTomador(Dataset& c) { return SoNumeros(Txt(c, "FONE")); }
std::string EmailTomador(Dataset& c) { return Trim(Txt(c, "EMAIL")); }

void PreencheEnderecoTomador(TEndereco& e, Dataset& c)
{
    e.xLgr = RetiraAcentos(Txt(c, "E_LOGRADOURO"));
    e.nro = Txt(c, "E_NUMERO");
    e.xCpl = Txt(c, "E_COMPLEMENTO");
    e.xBairro = Txt(c, "E_BAIRRO");
    EnderecoDoCliente(e, c);
}

void PreencheValPrest(TVPrest& v, Dataset& c, Dataset& comp)
{
    v.vTPrest = Moeda(c, "VAL_TOTPREST");
    v.vRec = Moeda(c, "VAL_RECEB");
    // Without components the list stays as it was. New() adds to it, so a second call on the same
    // block would repeat every component.
    if (TemLinha(comp)) {
        for (comp.first(); !comp.eof(); comp.next()) {
            auto& item = v.Comp.New();
            item.xNome = Txt(comp, "DESCRICAO");
            item.vComp = Moeda(comp, "VALOR_COMP");
        }
    }
}

void PreencheImposto(TImp& imp, Dataset& c, TFontesCTe& f)
{
    auto& icms = imp.ICMS;
    const int st = static_cast<int>(Int(c, "ST_ID"));
    // Without a known tax situation the ICMS group is left untouched, as it is for a code not
    // listed below.
    if (Dataset* sit = st > 0 ? f.SitTributaria(st) : nullptr) {
        const std::string cod = Txt(*sit, "CODIGO");
        const auto vBC = Moeda(c, "VAL_BASE_CALC_ICMS");
        const auto pICMS = Moeda(c, "PERC_ALIQUOTA_ICMS");
        const auto vICMS = Moeda(c, "VAL_ICMS");
        const auto pRed = Moeda(c, "PERC_RED_BC");
        const auto vCred = Moeda(c, "VAL_CRED");
        if (cod == "00") {
            // The chained assignment sets the group's own CST and the SituTrib selector together,
            // so they cannot differ.
            icms.SituTrib = icms.ICMS00.CST = TdfeCSTIcms::cst00;
            icms.ICMS00.vBC = vBC;
            icms.ICMS00.pICMS = pICMS;
            icms.ICMS00.vICMS = vICMS;
        } else if (cod == "20") {
            icms.SituTrib = icms.ICMS20.CST = TdfeCSTIcms::cst20;
            icms.ICMS20.pRedBC = pRed;
            icms.ICMS20.vBC = vBC;
            icms.ICMS20.pICMS = pICMS;
            icms.ICMS20.vICMS = vICMS;
        } else if (cod == "40" || cod == "41" || cod == "51") {
            // Three codes share this group, which receives no amounts and differs only by its CST.
            icms.SituTrib = icms.ICMS45.CST = cod == "40"   ? TdfeCSTIcms::cst40
                                              : cod == "41" ? TdfeCSTIcms::cst41
                                                            : TdfeCSTIcms::cst51;
        } else if (cod == "60") {
            icms.SituTrib = icms.ICMS60.CST = TdfeCSTIcms::cst60;
            // The same base, rate and value columns go into the withheld-tax fields here.
            icms.ICMS60.vBCSTRet = vBC;
            icms.ICMS60.pICMSSTRet = pICMS;
            icms.ICMS60.vICMSSTRet = vICMS;
            icms.ICMS60.vCred = vCred;
        } else if (cod == "90A") {
            icms.SituTrib = icms.ICMS90.CST = TdfeCSTIcms::cst90;
            icms.ICMS90.pRedBC = pRed;
            icms.ICMS90.vBC = vBC;
            icms.ICMS90.pICMS = pICMS;
            icms.ICMS90.vICMS = vICMS;
            icms.ICMS90.vCred = vCred;
        } else if (cod == "90B") {
            // "90A" and "90B" split situation 90 between ICMS90 and ICMSOutraUF, each with its own
            // fields; the credit goes only to the former.
            icms.SituTrib = icms.ICMSOutraUF.CST = TdfeCSTIcms::cstICMSOutraUF;
            icms.ICMSOutraUF.pRedBCOutraUF = pRed;
            icms.ICMSOutraUF.vBCOutraUF = vBC;
            icms.ICMSOutraUF.pICMSOutraUF = pICMS;
            icms.ICMSOutraUF.vICMSOutraUF = vICMS;
        } else if (cod == "SN") {
            icms.SituTrib = icms.ICMSSN.CST = TdfeCSTIcms::cstICMSSN;
            icms.ICMSSN.indSN = 1;
        }
    }
    const auto tot = Moeda(c, "VAL_TOTTRIB");
    // A zero total is not written, so the field keeps its initial state.
    if (tot > trandor::Currency{})
        imp.vTotTrib = tot;
    if (!Trim(Txt(c, "INF_ADFISCO")).empty())
        imp.infAdFisco = Trim(Txt(c, "INF_ADFISCO"));
}

// Throws when the stored VAL_ICMS diverges from the value recalculated from base, reduction and
// rate. Rows without a tax situation, or with one that carries no ICMS value, pass unchecked.
void ConfereICMSCalculado(Dataset& c, TFontesCTe& f)
{
    const int st = static_cast<int>(Int(c, "ST_ID"));
    Dataset* sit = st > 0 ? f.SitTributaria(st) : nullptr;
    if (!sit)
        return;
    const std::string cod = Txt(*sit, "CODIGO");
    if (!SituacaoComValorICMS(cod))
        return;
    const auto base = Moeda(c, "VAL_BASE_CALC_ICMS"), reducao = Moeda(c, "PERC_RED_BC"),
               aliquota = Moeda(c, "PERC_ALIQUOTA_ICMS");
    const auto calculado = CalculaICMS(cod, base, reducao, aliquota);
    // Code "00" has no reduction, so zero is passed and a percentage left in PERC_RED_BC does not
    // enter the comparison.
    const std::string erro = ICMSDivergente(Moeda(c, "VAL_ICMS"), calculado.valor, base,
                                            cod == "00" ? trandor::Currency{} : reducao, aliquota);
    if (!erro.empty())
        throw std::runtime_error(erro);
}

// True means the emission may go on. Without a known tax situation there is nothing to compare, so
// the answer is true.
bool ConfereICMSParaEmissao(Dataset& c, TFontesCTe& f, bool automatico, const std::string& sigla)
{
    const int st = static_cast<int>(Int(c, "ST_ID"));
    Dataset* sit = st > 0 ? f.SitTributaria(st) : nullptr;
    if (!sit)
        return true;
    const std::string cod = Trim(Txt(*sit, "CODIGO"));
    const auto base = Moeda(c, "VAL_BASE_CALC_ICMS"), reducao = Moeda(c, "PERC_RED_BC"),
               aliquota = Moeda(c, "PERC_ALIQUOTA_ICMS");
    // These refusals come first and throw in both modes, so the user is not offered a way to
    // confirm past them.
    for (const std::string& recusa : {AliquotaZeroTributada(cod, aliquota), ReducaoZeroNaBaseReduzida(cod, reducao)})
        if (!recusa.empty())
            throw TRecusaEmissao(recusa);
    // An automatic emission does not ask: a divergence becomes an exception. Otherwise it becomes
    // a question, and only a yes continues.
    if (automatico) {
        ConfereICMSCalculado(c, f);
        return true;
    }
    const std::string pergunta = ICMSForaDoCalculo(cod, Moeda(c, "VAL_ICMS"), base, reducao, aliquota, sigla);
    if (pergunta.empty())
        return true;
    ExibeAvisoEspera("");   // the question over the screen, not under the wait notice
    return Dialogos().Mensagem(pergunta, TTipoMensagem::Confirmacao, mbSim | mbNao, 0, 0) == mrYes;
}

} // namespace trandor::client::cte_blocos
