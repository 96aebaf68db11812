// The bank-slip component: the payee (cedente), the bank, the list of titles,
// the remittance file (CNAB 240 or 400) of those titles and the reading of the
// bank's return file into the same list. Banks are declarations of how they
// differ from the common layouts (CnabBancos.cpp).
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Currency.h"
#include "common/DateTime.h"
#include "common/uDefaultDados.h"

namespace trandor::boleto {

enum class TFiscTipoPessoa { pFisica, pJuridica, pOutras, pNenhum };
enum class TFiscTipoCarteira { tctSimples, tctRegistrada, tctEletronica };

// What a return line means for the title it names.
// srLiquidadoParcial: the bank received part of the title (a payment "por
// conta" or partial); the title stays open for the rest.
enum class TFiscSituacaoRetorno {
    srNenhuma, srEntradaConfirmada, srRejeitado, srLiquidado, srLiquidadoParcial, srBaixado, srOutra
};

struct TFiscCedente {
    std::string Cidade, UF, CEP, Bairro, Logradouro, Complemento, Telefone;
    TFiscTipoPessoa TipoInscricao = TFiscTipoPessoa::pJuridica;
    std::string CNPJCPF, NomeCedente;
    TFiscTipoCarteira TipoCarteira = TFiscTipoCarteira::tctRegistrada;
    std::string Conta, ContaDigito, Agencia, AgenciaDigito, CodigoCedente, Convenio;
};

struct TFiscSacado {
    TFiscTipoPessoa TipoPessoa = TFiscTipoPessoa::pNenhum;
    std::string CNPJCPF, NomeSacado, Logradouro, Numero, Bairro, CEP, Cidade, UF;
};

class TFiscTitulo {
public:
    virtual ~TFiscTitulo() = default;

    std::vector<std::string> Mensagem;
    Date DataDocumento, Vencimento, DataProcessamento;
    std::string NumeroDocumento;        // "seu número"
    std::string SeuNumero;              // the company's own identification, echoed by the bank
    Currency ValorDocumento;
    // Wallet as the bank names it ("17", "109"); Banco do Brasil may add the
    // variation after a "-" or "/" ("17-019").
    std::string Carteira;
    // The sequence of the number range, without check digit; read from a
    // return, the sequence the bank's number carries (empty when the line
    // has none).
    std::string NossoNumero;
    std::string EspecieDoc = "DM";
    std::string Aceite = "N";
    std::string Instrucao1, Instrucao2;
    TFiscSacado Sacado;

    // Charges written in the remittance; amounts received read from the return.
    Currency ValorMoraJuros;            // remittance: interest per day; return: interest received
    std::optional<Date> DataMoraJuros;  // from when interest runs (the day after the due date when empty)
    Currency PercentualMulta;
    std::optional<Date> DataMulta;
    Currency ValorDesconto, ValorDesconto2, ValorDesconto3;
    std::optional<Date> DataDesconto;
    Currency ValorAbatimento, ValorIOF;

    // Read from the return.
    std::optional<Date> DataOcorrencia, DataCredito;
    Currency ValorRecebido, ValorOutrosCreditos, ValorDespesaCobranca, ValorOutrasDespesas;
    std::string CodigoOcorrencia;       // the bank's code, as text
    std::string MotivoRejeicao;         // the bank's reason codes, as text
    std::string NossoNumeroRetorno;     // the number as the bank returned it (with its check digit)
    TFiscSituacaoRetorno Situacao = TFiscSituacaoRetorno::srNenhuma;
    int Linha = 0;                      // the line of the return file the title starts on (1 for the first)
};

class TFiscBanco {
public:
    TFiscTipoCobranca TipoCobranca = TFiscTipoCobranca::cobNenhum;
    int Numero = 0;
    // The bank's own name for the next remittance file in the remittance folder
    // (full path); a bank that sets no rule gets "<bank><date>_<n>.rem".
    std::string CalcularNomeArquivoRemessa() const;

private:
    friend class TFiscBoleto;
    const class TFiscBoleto* boleto_ = nullptr;
};

class TFiscBoleto {
public:
    TFiscBoleto();
    TFiscBoleto(const TFiscBoleto&) = delete;
    TFiscBoleto& operator=(const TFiscBoleto&) = delete;

    TFiscCedente Cedente;
    TFiscBanco Banco;
    TFiscLayoutRemessa LayoutRemessa = TFiscLayoutRemessa::c400;
    std::string DirArqRemessa, NomeArqRemessa;
    std::string DirArqRetorno, NomeArqRetorno;
    // Date and time written in the file headers; now when empty.
    std::optional<DateTime> DataHoraGeracao;

    std::vector<std::unique_ptr<TFiscTitulo>> ListadeBoletos;
    TFiscTitulo& CriarTituloNaLista();

    // Writes the remittance of the listed titles (CP-1252, CR LF after every
    // record) and answers its full path. Throws std::runtime_error with a
    // message for the user when the bank or layout is not supported or data
    // does not fit the layout; nothing is written then.
    std::string GerarRemessa(int NumeroRemessa);

    // Reads the return file into ListadeBoletos (cleared first): one title per
    // title line of the file, with its situation. Throws std::runtime_error
    // for a file that cannot be read or is not a return of this bank and layout.
    void LerRetorno();

    // The remittance lines without writing them (tests and previews).
    std::vector<std::string> MontaRemessa(int NumeroRemessa) const;
    // Reads return lines into ListadeBoletos.
    void LeRetorno(const std::vector<std::string>& linhas);

private:
    DateTime Agora() const;
};

// True when the bank kind has a remittance/return layout in this system.
bool BancoSuportado(TFiscTipoCobranca tipo, TFiscLayoutRemessa layout);

} // namespace trandor::boleto
