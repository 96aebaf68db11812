// Pieces the model builders of the CT-e family share (the CT-e's and the
// CT-e OS's): one builder run with its own failure message, the party
// document and address rules, the items-combo codes, and the issuer and
// taker groups filled from the company and the client registers.
#pragma once
#include <optional>
#include <string>

#include "client/cte/uFontesCTe.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

#include <stdexcept>
#include "fiscal/cte/fdlCTe.h"

namespace trandor::client::cte_blocos {

using platform::dataset::Dataset;

// What the clerk must mend before the document can go out (a figure of the
// screen the authority would refuse): told as a warning with what to do,
// not as a fault of the program.
class TRecusaEmissao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs one builder: its exception is reported with its message and gives
// false; a refusal is told as it is.
template <class F>
bool Bloco(const std::string& mensagem, F&& f)
{
    try {
        return f();
    } catch (const TRecusaEmissao& e) {
        ExibeAvisoEspera("");   // the warning over the screen, not under the wait notice
        MensagemAviso(e.what());
        return false;
    } catch (const std::exception& e) {
        TrataErroForm(mensagem, &e);
        return false;
    }
}

bool NoBrasil(Dataset& ds, const char* campoPais = "E_COD_PAIS");
bool PessoaJuridica(Dataset& ds);
// The address rule of every address group (abroad: 9999999 "EXTERIOR" "EX").
void Endereco(fisc::cte::TEndereco& e, const std::string& cep, const std::string& pais, const std::string& codMun,
              const std::string& nomeMun, const std::string& uf, const std::string& nomePais);
void EnderecoDoCliente(fisc::cte::TEndereco& e, Dataset& c);
// A different pickup or delivery place (first row).
void EnderecoLocalDif(fisc::cte::TEndereco& e, Dataset& l, bool semAcentos);
// The party document rule: CNPJ or CPF and the state registration (zeros abroad).
void DocumentoParte(Dataset& c, std::string& cnpjcpf, std::string& ie);
fisc::TpcnindIEDest IndicadorIE(Dataset* c);
// Positions the table on its first row; false when it has none.
bool TemLinha(Dataset& ds);
// The code of an items-combo item: false when the item is not found; a code
// that is not a number throws (the builder fails with its message).
bool Codigo(TFontesCTe& f, Dataset& linha, const char* campo, int& codigo);
std::optional<std::string> Legenda(TFontesCTe& f, int id);

// The service value, its total to receive and its components (DESCRICAO, VALOR_COMP).
void PreencheValPrest(fisc::cte::TVPrest& v, Dataset& linha, Dataset& componentes);
// The ICMS group chosen by the code of the tax situation ST_ID (00, 20, 40,
// 41, 51, 60, 90A, 90B, SN; any other leaves the default), the total of
// taxes when above zero and the fiscal remarks when not blank.
void PreencheImposto(fisc::cte::TImp& imp, Dataset& linha, TFontesCTe& f);
// Raises, saying what does not agree, when the ICMS value of the row
// (VAL_ICMS) is not what the automatic calculation gives from its base,
// reduction and rate for its tax situation (the situations whose group
// carries the value: 00, 20, 90A, 90B).
void ConfereICMSCalculado(Dataset& linha, TFontesCTe& f);
// The ICMS of the row before it is emitted, the same for every document of
// the family: a taxed situation ("00", "20") with a rate of 0 is refused
// (raises, saying why); with "Cálculo automático" ticked (`automatico`) the
// value must be what the calculation gives (ConfereICMSCalculado); a value
// the clerk typed that differs from its base, reduction and rate by more
// than a cent is shown with both figures and must be confirmed (false: not
// confirmed, nothing is emitted). `sigla`: "CT-e", "CT-e OS".
bool ConfereICMSParaEmissao(Dataset& linha, TFontesCTe& f, bool automatico, const std::string& sigla);

// The issuer group from the selected company's row.
void PreencheEmitente(fisc::cte::TEmit& e, Dataset& emp, TFontesCTe& f);

std::string RetiraAcentosTomador(Dataset& c, const char* campo);
std::string FoneTomador(Dataset& c);
std::string EmailTomador(Dataset& c);
void PreencheEnderecoTomador(fisc::cte::TEndereco& e, Dataset& c);

// The taker's document, names, phone, e-mail and address from its client row
// (the CT-e's "other" taker and the CT-e OS taker share the fields).
template <class T>
void PreencheTomador(T& t, Dataset& c)
{
    DocumentoParte(c, t.CNPJCPF, t.IE);
    t.xNome = RetiraAcentosTomador(c, "NOME");
    t.xFant = RetiraAcentosTomador(c, "NOMEFANTASIA");
    t.fone = FoneTomador(c);
    t.email = EmailTomador(c);
    PreencheEnderecoTomador(t.enderToma, c);
}

} // namespace trandor::client::cte_blocos
