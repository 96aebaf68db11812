/*
 * Describes, for each supported bank, how its CNAB remittance and return files depart from the
 * common FEBRABAN form. A declaration joins record layouts, version codes, occurrence lists and
 * functions that fill named values for the file and for each title; the layout columns refer to
 * those values by the same names, so a key renamed on one side must be renamed on the other. For
 * returns, another function cuts the title's sequence out of the bank's number field, undoing what
 * the title function composed. The table is built on the first lookup and then shared.
 */
#include "platform/boleto/CnabBancos.h"

#include <algorithm>
#include <stdexcept>

#include "common/uFuncoes.h"
#include "platform/boleto/NossoNumero.h"

namespace trandor::boleto {

namespace {

constexpr TipoCampo N = TipoCampo::N;
constexpr TipoCampo A = TipoCampo::A;

// Keeps only the digits and pads them on the left: "12-3" in 5 positions gives "00123", and a text
// without digits gives all zeros. A number too long throws instead of being cut, since a shortened
// one would point to another title or account.
std::string Zeros(std::string_view digitos, size_t tamanho) {
    std::string d = SoNumeros(digitos);
    if (d.size() > tamanho)
        throw std::runtime_error("O número " + d + " não cabe em " + std::to_string(tamanho) + " posições.");
    return std::string(tamanho - d.size(), '0') + d;
}

// Wallet and variation of a wallet text such as "17-019" or "17/019".
std::pair<std::string, std::string> CarteiraVariacao(std::string_view carteira) {
    // Only the first separator counts: "17-019" gives "17" and "019", while "17" alone gives an
    // empty variation.
    auto sep = carteira.find_first_of("-/");
    if (sep == std::string_view::npos) return {SoNumeros(carteira), ""};
    return {SoNumeros(carteira.substr(0, sep)), SoNumeros(carteira.substr(sep + 1))};
}

// Bank, year, month, day and sequence: bank 341 on 5 March 2024, sequence 1, gives "3412024030501"
// plus the extension. A sequence above 99 no longer fits its two positions and throws.
std::string NomePadrao(const TFiscBoleto& b, const Date& d, int seq, std::string_view extensao) {
    return Zeros(std::to_string(b.Banco.Numero), 3) + Zeros(std::to_string(d.year), 4) + Zeros(std::to_string(d.month), 2) +
           Zeros(std::to_string(d.day), 2) + Zeros(std::to_string(seq), 2) + std::string(extensao);
}

// FEBRABAN meanings, which most banks keep in their 240 returns.
const ClassificacaoOcorrencias kFebraban{{"02"}, {"03", "26", "30"}, {"06", "17"}, {"09", "25"}};

// ---- Banco do Brasil
void ValoresTituloBB(const TFiscBoleto& b, const TFiscTitulo& t, TFiscLayoutRemessa layout, Valores& v) {
    auto [carteira, variacao] = CarteiraVariacao(t.Carteira);
    // The number of digits in the agreement decides how the bank's title number is composed, so
    // punctuation is removed before measuring it.
    std::string convenio = SoNumeros(b.Cedente.Convenio);
    std::string nn;
    if (convenio.size() == 7) {
        // Seven digits plus ten make 17: agreement 1234567 and number 89 give "12345670000000089".
        nn = convenio + Zeros(t.NossoNumero, 10);  // agreements of 7 digits: no check digit
    } else if (convenio.size() == 4 || convenio.size() == 6) {
        // The sequence fills whatever the agreement leaves of 11 digits, 7 after an agreement of 4
        // and 5 after one of 6. Agreement 123456 and number 78 give "12345600078", to which the
        // check digit is added as the twelfth character.
        std::string base = convenio + Zeros(t.NossoNumero, 11 - convenio.size());
        nn = base + DvNossoNumeroBB(base);
    } else {
        throw std::runtime_error("O convênio do Banco do Brasil deve ter 4, 6 ou 7 dígitos.");
    }
    v["nosso_numero"] = nn;
    v["carteira"] = carteira;
    v["variacao"] = variacao;
    if (layout == TFiscLayoutRemessa::c400 && convenio.size() != 7)
        throw std::runtime_error("O leiaute CNAB 400 do Banco do Brasil aceita somente convênios de 7 dígitos.");
    // Wallet code of segment P: 7 = wallet 17 simple, 1 = 11/12, 2 = 31, 4 = 51.
    static const std::pair<std::string_view, std::string_view> kCodigos[] = {
        {"17", "7"}, {"11", "1"}, {"12", "1"}, {"31", "2"}, {"51", "4"}};
    // A wallet outside the table leaves the key as the caller set it.
    for (auto [c, codigo] : kCodigos)
        if (carteira == c) v["carteira_codigo"] = codigo;
}

void ValoresArquivoBB(const TFiscBoleto& b, Valores& v) {
    // The same agreement is offered in two widths, and each layout picks the one it needs. The
    // narrower one makes an agreement of more than 7 digits throw here, before a title is handled.
    v["convenio"] = Zeros(b.Cedente.Convenio, 9);
    v["convenio7"] = Zeros(b.Cedente.Convenio, 7);
    // The headers name the wallet of the batch: the one of its titles.
    if (!b.ListadeBoletos.empty()) {
        // The first title speaks for the whole file, so titles of different wallets should not
        // share one. With an empty list both keys stay untouched.
        auto [carteira, variacao] = CarteiraVariacao(b.ListadeBoletos.front()->Carteira);
        v["carteira"] = carteira;
        v["variacao"] = variacao;
    }
}

// ---- Bradesco
void ValoresTituloBradesco(const TFiscBoleto& b, const TFiscTitulo& t, TFiscLayoutRemessa, Valores& v) {
    // The variation is dropped, as only the wallet number enters the Bradesco fields.
    std::string carteira = Zeros(CarteiraVariacao(t.Carteira).first, 2);
    std::string numero = Zeros(t.NossoNumero, 11);
    v["carteira"] = carteira;
    v["nosso_numero"] = numero;
    // The check digit is calculated over the padded forms, so wallet 9 and number 1 enter as "09"
    // and "00000000001".
    v["nn_dv"] = DvNossoNumeroBradesco(carteira, numero);
    // 0 + wallet (3) + agency (5) + account (7) + account check digit.
    v["identificacao_empresa"] = "0" + Zeros(carteira, 3) + Zeros(b.Cedente.Agencia, 5) + Zeros(b.Cedente.Conta, 7) +
                                 SoNumeros(b.Cedente.ContaDigito).substr(0, 1);
}

// ---- Itaú
void ValoresTituloItau(const TFiscBoleto& b, const TFiscTitulo& t, TFiscLayoutRemessa, Valores& v) {
    // The wallet is padded to three digits before it is compared with the list below, whose
    // entries all have three.
    const std::string carteira = Zeros(CarteiraVariacao(t.Carteira).first, 3);
    const std::string numero = Zeros(t.NossoNumero, 8);
    v["carteira"] = carteira;
    v["nosso_numero"] = numero;
    v["carteira_codigo"] = "I";
    // Wallets whose check digit covers only wallet and number; the others add agency and account.
    static constexpr std::string_view kSoCarteira[] = {"126", "131", "145", "150", "168"};
    const bool soCarteira = std::find(std::begin(kSoCarteira), std::end(kSoCarteira), carteira) != std::end(kSoCarteira);
    // For a listed wallet the digit covers 3 + 8 = 11 digits; for the others agency and account
    // come first, 4 + 5 + 3 + 8 = 20 digits. The order matters, because modulo 10 weights depend
    // on position.
    v["nn_dv"] = DvModulo10((soCarteira ? "" : Zeros(b.Cedente.Agencia, 4) + Zeros(b.Cedente.Conta, 5)) + carteira + numero);
}

void ValoresArquivoItau(const TFiscBoleto& b, Valores& v) {
    v["agencia"] = Zeros(b.Cedente.Agencia, 4);
    v["conta"] = Zeros(b.Cedente.Conta, 5);
    // Reads back the padded agency and account stored just above, so those two lines must come
    // first.
    v["dac_agencia_conta"] = DvModulo10(v["agencia"] + v["conta"]);
}

// ---- Santander
void ValoresTituloSantander(const TFiscBoleto&, const TFiscTitulo& t, TFiscLayoutRemessa layout, Valores& v) {
    // The number has 12 digits in CNAB 240 and 7 in CNAB 400, and the check digit brings them to
    // 13 and 8. The digit is taken after padding, over the same text that is sent.
    const std::string numero = Zeros(t.NossoNumero, layout == TFiscLayoutRemessa::c240 ? 12 : 7);
    v["nosso_numero"] = numero + DvNossoNumeroSantander(numero);
    // Kind of collection: 5 = quick with registration (wallet 101), 1 = electronic with registration (201).
    const std::string carteira = CarteiraVariacao(t.Carteira).first;
    // A wallet of one digit is taken as the code itself. Of the longer ones, 201 becomes 1, 102
    // becomes 4 and the rest fall to 5.
    v["carteira_codigo"] = carteira.size() == 1 ? carteira : carteira == "201" ? "1" : carteira == "102" ? "4" : "5";
    // Written only for CNAB 400 with a fine above zero; otherwise the key keeps its earlier value.
    if (layout == TFiscLayoutRemessa::c400 && t.PercentualMulta.raw() > 0) v["multa_codigo"] = "4";
}

void ValoresArquivoSantander(const TFiscBoleto& b, Valores& v) {
    v["codigo_transmissao"] = SoNumeros(b.Cedente.CodigoCedente);
}

// ---- Sicredi
// "AAByyyyyD": year, generation byte 2 (issued by the payee), sequence and check
// digit over cooperative (agency), post (the agreement field), payee code, year, byte and sequence.
void ValoresTituloSicredi(const TFiscBoleto& b, const TFiscTitulo& t, TFiscLayoutRemessa, Valores& v) {
    // A processing year up to 1900 counts as not filled in; the year then comes from the file's
    // generation date or, failing that, from today. Once a title has been issued this date must
    // stay the same, because the year is part of its number.
    const int ano = t.DataProcessamento.year > 1900 ? t.DataProcessamento.year
                    : b.DataHoraGeracao ? b.DataHoraGeracao->date.year : Date::today().year;
    const std::string aa = Zeros(std::to_string(ano % 100), 2);
    const std::string sequencia = Zeros(t.NossoNumero, 5);
    // The check digit covers 4 + 2 + 5 + 2 + 1 + 5 = 19 digits, but only year, byte, sequence and
    // digit are sent. For 2024 and number 7 the field is "24200007" plus the check digit.
    const std::string base = Zeros(b.Cedente.Agencia, 4) + Zeros(b.Cedente.Convenio, 2) +
                             Zeros(b.Cedente.CodigoCedente, 5) + aa + "2" + sequencia;
    v["nosso_numero"] = aa + "2" + sequencia + DvNossoNumeroSicredi(base);
}

void ValoresArquivoSicredi(const TFiscBoleto& b, Valores& v) {
    v["codigo_cedente"] = Zeros(b.Cedente.CodigoCedente, 5);
    // The generation date must already be among the values with its 8 digits, since a shorter text
    // makes substr throw. "05032024" becomes "20240305".
    const std::string& d = v["data_geracao"];  // DDMMAAAA
    v["data_geracao_aaaammdd"] = d.substr(4, 4) + d.substr(2, 2) + d.substr(0, 2);
}

// "CCCCCMDD.CRM": payee code, month (1-9, O, N, D) and day; the 2nd to 10th file of the day end .RM2 … .RM9, .RM0.
std::string NomeSicredi(const TFiscBoleto& b, const Date& dt, int seq) {
    static constexpr char kMeses[] = "123456789OND";
    std::string extensao = seq <= 1 ? ".CRM" : ".RM" + std::to_string(seq % 10);
    // The month indexes the letters from zero, so it must lie between 1 and 12. Payee 12345 on 12
    // October, first file, gives "12345O12.CRM".
    return Zeros(b.Cedente.CodigoCedente, 5) + kMeses[dt.month - 1] + Zeros(std::to_string(dt.day), 2) + extensao;
}

// ---- CAIXA (SIGCB)
void ValoresTituloCaixa(const TFiscBoleto&, const TFiscTitulo& t, TFiscLayoutRemessa, Valores& v) {
    v["modalidade"] = "14";  // registered, issued by the payee
    // The modality stays out of this value because the layout gives it columns of its own, just
    // before these 15 digits.
    v["nosso_numero"] = Zeros(t.NossoNumero, 15);
    v["tipo_documento"] = "2";
}

// ---- Sicoob
void ValoresTituloSicoob(const TFiscBoleto& b, const TFiscTitulo& t, TFiscLayoutRemessa, Valores& v) {
    std::string numero = Zeros(t.NossoNumero, 7);
    // The digit covers agency, payee code and number, 4 + 10 + 7 = 21 digits, although only the
    // number and the digit are sent.
    std::string dv = DvNossoNumeroSicoob(Zeros(b.Cedente.Agencia, 4) + Zeros(b.Cedente.CodigoCedente, 10) + numero);
    // Number 123 with check digit 4 becomes "00001234" and, padded to the ten columns of the
    // field, "0000001234".
    v["nosso_numero"] = Zeros(numero + dv, 10);
    // Relies on the interest code having been filled in before this function runs; codes other
    // than 3 pass unchanged.
    if (v["juros_codigo"] == "3") v["juros_codigo"] = "0";  // Sicoob: 0 = no interest
}

// ---- Banrisul
void ValoresTituloBanrisul(const TFiscBoleto&, const TFiscTitulo& t, TFiscLayoutRemessa, Valores& v) {
    std::string numero = Zeros(t.NossoNumero, 8);
    // The number keeps its fixed eight digits in front, which is what lets the return reading take
    // the first eight back.
    v["nosso_numero"] = numero + DvNossoNumeroBanrisul(numero);
}

void ValoresArquivoCodigoCedente(const TFiscBoleto& b, Valores& v) { v["codigo_cedente"] = SoNumeros(b.Cedente.CodigoCedente); }

// `tamanho` characters of the field from `inicio` (0-based), as digits.
std::string Trecho(std::string_view campo, size_t inicio, size_t tamanho) {
    // A field that ends before the start gives an empty text, where substr would throw; one that
    // ends midway gives what it has. Positions count in the raw field, because non-digits are
    // removed only after the cut.
    if (campo.size() < inicio) return {};
    return SoNumeros(campo.substr(inicio, tamanho));
}

// The field without its last `dv` characters (the check digits).
std::string SemDv(std::string_view campo, size_t dv) {
    // Non-digits go first, so trailing blanks are not mistaken for check digits: "0000001234" with
    // one check digit gives "000000123". A field with no more digits than `dv` gives an empty
    // text.
    std::string d = SoNumeros(campo);
    return d.size() > dv ? d.substr(0, d.size() - dv) : std::string();
}

std::string SequenciaBB(const TFiscBoleto& b, TFiscLayoutRemessa, std::string_view campo) {
    // The length of the returned number, together with the agreement, tells which form it has.
    // With agreement 123456, "123456000789" gives "00078": the 6 digits in front and the last one
    // are dropped.
    const std::string d = SoNumeros(campo);
    const std::string convenio = SoNumeros(b.Cedente.Convenio);
    // agreement of 7 digits + 10 of sequence; of 4 or 6: agreement + sequence + check digit
    if ((convenio.size() == 4 || convenio.size() == 6) && d.size() == 12) return d.substr(convenio.size(), 11 - convenio.size());
    // Here the 7 digits of the agreement are skipped and the 10 of the sequence remain. Numbers of
    // other lengths are returned whole.
    if (d.size() == 17) return d.substr(7);
    return d;
}

DeclaracaoBanco Banco(TFiscTipoCobranca tipo, int numero, std::string_view nome) {
    DeclaracaoBanco d;
    d.tipo = tipo;
    d.numero = numero;
    d.nome = nome;
    // The default takes every digit of the field as the sequence; banks whose field also carries a
    // wallet, year or check digit replace this function below.
    d.sequenciaRetorno = [](const TFiscBoleto&, TFiscLayoutRemessa, std::string_view campo) { return SoNumeros(campo); };
    return d;
}

// Most banks start from the common layout and replace only the columns that differ. A row gives
// first column, last column, kind and source: a plain name is a key filled by the value functions,
// while a leading apostrophe marks fixed text, such as '0014 in columns 42 to 45.
std::vector<DeclaracaoBanco> MontaDeclaracoes() {
    const Layout240& f = Febraban240();
    std::vector<DeclaracaoBanco> r;

    {
        DeclaracaoBanco d = Banco(TFiscTipoCobranca::cobBancoDoBrasil, 1, "BANCO DO BRASIL S.A.");
        // A copy, because the common layout is shared by the banks that follow.
        Layout240 l = f;
        l.headerArquivo = f.headerArquivo.Substitui({{33, 41, N, "convenio"}, {42, 45, N, "'0014"},
                                                     {46, 47, N, "carteira"}, {48, 50, N, "variacao"},
                                                     {51, 52, A, ""}});
        // The same fields as in the file header, each one column further to the right.
        l.headerLote = f.headerLote.Substitui({{34, 42, N, "convenio"}, {43, 46, N, "'0014"}, {47, 48, N, "carteira"},
                                               {49, 51, N, "variacao"}, {52, 53, A, ""}});
        d.cnab240 = l;
        d.versaoArquivo240 = "083";
        d.versaoLote240 = "042";
        d.densidade240 = "00000";
        d.ocorrencias240 = kFebraban;
        d.cnab400 = &BancoDoBrasil400();
        // The lists stand for entry, rejection, settlement, write-off and partial settlement, in
        // that order. The two layouts have separate lists because a code may mean different things
        // in each; where the fifth list is left out, partial settlement is not told apart.
        d.ocorrencias400 = {{"02"}, {"03"}, {"05", "06", "08", "15"}, {"09", "10"}, {"07"}};
        d.valoresArquivo = ValoresArquivoBB;
        d.sequenciaRetorno = SequenciaBB;
        d.valoresTitulo = ValoresTituloBB;
        d.nomeArquivo = [](const TFiscBoleto& b, const Date& dt, int seq) { return NomePadrao(b, dt, seq, ".rem"); };
        r.push_back(std::move(d));
    }
    {
        DeclaracaoBanco d = Banco(TFiscTipoCobranca::cobBradesco, 237, "BRADESCO");
        Layout240 l = f;
        // The wallet and the number have columns apart, with the check digit alone in column 57,
        // so ValoresTituloBradesco keeps it out of the number.
        l.P = f.P.Substitui({{38, 40, N, "carteira"}, {41, 45, N, ""}, {46, 56, N, "nosso_numero"},
                             {57, 57, A, "nn_dv"}, {240, 240, A, ""}});
        d.cnab240 = l;
        d.versaoArquivo240 = "084";
        d.versaoLote240 = "042";
        d.densidade240 = "06250";
        d.ocorrencias240 = kFebraban;
        d.cnab400 = &Bradesco400();
        d.ocorrencias400 = {{"02"}, {"03", "24", "27", "30", "32"}, {"06", "15", "17"}, {"09", "10"}};
        d.valoresArquivo = [](const TFiscBoleto& b, Valores& v) {
            // The payee code, padded to 20 digits, also serves as the agreement, so both keys
            // carry the same text.
            v["codigo_cedente"] = Zeros(b.Cedente.CodigoCedente, 20);
            v["convenio"] = v["codigo_cedente"];
        };
        d.valoresTitulo = ValoresTituloBradesco;
        // 240: wallet (3), zeros (5), number (11), check digit; 400: number (11), check digit
        d.sequenciaRetorno = [](const TFiscBoleto&, TFiscLayoutRemessa l, std::string_view campo) {
            // In CNAB 240 the wallet and the zeros take the first 3 + 5 = 8 characters, hence the
            // start at 8. Both cuts stop before the check digit.
            return l == TFiscLayoutRemessa::c240 ? Trecho(campo, 8, 11) : Trecho(campo, 0, 11);
        };
        // "CB" + day + month + two characters of our own, never repeated on the same day.
        d.nomeArquivo = [](const TFiscBoleto&, const Date& dt, int seq) {
            // 5 March with sequence 1 gives "CB050301.REM". The year is absent and a sequence
            // above 99 throws.
            return "CB" + Zeros(std::to_string(dt.day), 2) + Zeros(std::to_string(dt.month), 2) + Zeros(std::to_string(seq), 2) + ".REM";
        };
        r.push_back(std::move(d));
    }
    {
        DeclaracaoBanco d = Banco(TFiscTipoCobranca::cobItau, 341, "BANCO ITAU SA");
        // Itaú brings a complete layout of its own instead of changes to the common one.
        d.cnab240 = Itau240();
        d.versaoArquivo240 = "040";
        d.versaoLote240 = "030";
        d.densidade240 = "00000";
        d.ocorrencias240 = {{"02"}, {"03", "15", "16", "17", "18", "24"}, {"06", "08"}, {"05", "09", "32"}};
        d.cnab400 = &Itau400();
        d.ocorrencias400 = {{"02", "64", "73"}, {"03", "15", "16", "17", "18", "60"}, {"06", "08"},
                            {"05", "09", "32", "47"}, {"07"}};
        d.valoresArquivo = ValoresArquivoItau;
        d.valoresTitulo = ValoresTituloItau;
        d.nomeArquivo = [](const TFiscBoleto& b, const Date& dt, int seq) { return NomePadrao(b, dt, seq, ".rem"); };
        r.push_back(std::move(d));
    }
    {
        DeclaracaoBanco d = Banco(TFiscTipoCobranca::cobCaixaEconomica, 104, "CAIXA ECONOMICA FEDERAL");
        Layout240 l = f;
        l.headerArquivo = f.headerArquivo.Substitui({{33, 52, N, ""}, {59, 64, N, "codigo_cedente"}, {65, 71, N, ""},
                                                     {72, 72, N, ""}, {212, 215, A, ""}, {216, 240, A, ""}});
        // The payee code appears twice in this header, in columns 34 to 39 and 60 to 65, both fed
        // from the same key.
        l.headerLote = f.headerLote.Substitui({{12, 13, N, "'00"}, {34, 39, N, "codigo_cedente"}, {40, 53, N, ""},
                                               {60, 65, N, "codigo_cedente"}, {66, 72, N, ""}, {73, 73, N, "'0"}});
        // Modality and number fill 2 + 15 = 17 adjoining columns, 41 to 57.
        l.P = f.P.Substitui({{24, 29, N, "codigo_cedente"}, {30, 37, N, ""}, {38, 39, N, ""}, {40, 40, N, "'0"},
                             {41, 42, N, "modalidade"}, {43, 57, N, "nosso_numero"}, {60, 60, A, "'2"},
                             {63, 73, A, "numero_documento"}, {74, 77, A, ""}});
        // In the return the same pair sits one column to the left, 40 to 41 and 42 to 56. As
        // modality and check digit have fields of their own, the number is already clean of them
        // and the default sequence reading suffices.
        l.T = f.T.Substitui({{24, 29, N, "codigo_cedente"}, {30, 32, N, ""}, {33, 35, N, ""}, {36, 36, N, ""},
                             {37, 38, A, ""}, {39, 39, N, ""}, {40, 41, N, "modalidade"}, {42, 56, N, "nosso_numero"},
                             {57, 57, N, "nn_dv"}, {59, 69, A, "numero_documento"}, {70, 73, A, ""}});
        l.trailerLote = f.trailerLote.Substitui({{24, 29, N, "qtd_titulos"}, {30, 46, N, "valor_titulos"},
                                                 {47, 52, N, ""}, {53, 69, N, ""}, {70, 75, N, ""}, {76, 92, N, ""},
                                                 {93, 123, A, ""}});
        l.trailerArquivo = f.trailerArquivo.Substitui({{30, 35, A, ""}});
        d.cnab240 = l;
        d.versaoArquivo240 = "101";
        d.versaoLote240 = "060";
        d.densidade240 = "00000";
        d.ocorrencias240 = {{"02"}, {"03", "26", "30"}, {"06", "46"}, {"09", "25"}};
        // CAIXA and the two banks after it declare no CNAB 400 layout, so only their CNAB 240 side
        // is filled in.
        d.valoresArquivo = ValoresArquivoCodigoCedente;
        d.valoresTitulo = ValoresTituloCaixa;
        d.nomeArquivo = [](const TFiscBoleto& b, const Date& dt, int seq) { return NomePadrao(b, dt, seq, ".rem"); };
        r.push_back(std::move(d));
    }
    {
        DeclaracaoBanco d = Banco(TFiscTipoCobranca::cobBancoob, 756, "SICOOB");
        Layout240 l = f;
        l.headerArquivo = f.headerArquivo.Substitui({{33, 52, A, ""}, {72, 72, A, "'0"}});
        l.headerLote = f.headerLote.Substitui({{34, 53, A, ""}, {73, 73, A, ""}});
        // The number takes ten columns, matching the width that ValoresTituloSicoob pads to, and
        // the fixed codes follow it.
        l.P = f.P.Substitui({{38, 47, N, "nosso_numero"}, {48, 49, N, "'01"}, {50, 51, N, "'01"}, {52, 52, N, "'4"},
                             {53, 57, A, ""}, {59, 59, N, "'0"}, {60, 60, A, ""}, {224, 224, N, "'0"},
                             {225, 227, A, ""}});
        l.T = f.T.Substitui({{38, 47, N, "nosso_numero"}, {48, 57, A, ""}});
        d.cnab240 = l;
        d.versaoArquivo240 = "081";
        d.versaoLote240 = "040";
        d.densidade240 = "00000";
        d.ocorrencias240 = kFebraban;
        d.valoresTitulo = ValoresTituloSicoob;
        // Only the last digit is removed; the leading zeros stay, so the result is a padded
        // sequence.
        d.sequenciaRetorno = [](const TFiscBoleto&, TFiscLayoutRemessa, std::string_view campo) { return SemDv(campo, 1); };
        d.nomeArquivo = [](const TFiscBoleto& b, const Date& dt, int seq) { return NomePadrao(b, dt, seq, ".rem"); };
        r.push_back(std::move(d));
    }
    {
        DeclaracaoBanco d = Banco(TFiscTipoCobranca::cobBanrisul, 41, "BANRISUL");
        Layout240 l = f;
        l.headerArquivo = f.headerArquivo.Substitui({{33, 45, N, "codigo_cedente"}, {46, 52, A, ""}, {58, 58, A, ""},
                                                     {72, 72, A, ""}});
        l.headerLote = f.headerLote.Substitui({{12, 13, N, "'00"}, {34, 46, N, "codigo_cedente"}, {47, 53, A, ""}});
        l.P = f.P.Substitui({{38, 47, N, "nosso_numero"}, {48, 57, N, ""}});
        l.T = f.T.Substitui({{38, 47, N, "nosso_numero"}, {48, 57, A, ""}});
        d.cnab240 = l;
        d.versaoArquivo240 = "040";
        d.versaoLote240 = "020";
        d.densidade240 = "00000";
        d.ocorrencias240 = kFebraban;
        d.valoresArquivo = ValoresArquivoCodigoCedente;
        d.valoresTitulo = ValoresTituloBanrisul;
        // Taking the first eight digits leaves the check digits out without having to count them.
        d.sequenciaRetorno = [](const TFiscBoleto&, TFiscLayoutRemessa, std::string_view campo) { return Trecho(campo, 0, 8); };
        d.nomeArquivo = [](const TFiscBoleto& b, const Date& dt, int seq) { return NomePadrao(b, dt, seq, ".240"); };
        r.push_back(std::move(d));
    }
    {
        DeclaracaoBanco d = Banco(TFiscTipoCobranca::cobSantander, 33, "BANCO SANTANDER");
        d.cnab240 = Santander240();
        d.versaoArquivo240 = "040";
        d.versaoLote240 = "030";
        d.densidade240 = "00000";
        d.ocorrencias240 = kFebraban;
        d.cnab400 = &Santander400();
        d.ocorrencias400 = {{"02"}, {"03"}, {"06", "08", "17"}, {"09", "10"}, {"07"}};
        d.valoresArquivo = ValoresArquivoSantander;
        d.valoresTitulo = ValoresTituloSantander;
        // One function serves both layouts: whether the field has 13 digits or 8, only the last is
        // the check digit.
        d.sequenciaRetorno = [](const TFiscBoleto&, TFiscLayoutRemessa, std::string_view campo) { return SemDv(campo, 1); };
        d.nomeArquivo = [](const TFiscBoleto& b, const Date& dt, int seq) { return NomePadrao(b, dt, seq, ".rem"); };
        r.push_back(std::move(d));
    }
    {
        DeclaracaoBanco d = Banco(TFiscTipoCobranca::cobSicred, 748, "SICREDI");
        Layout240 l = f;
        l.headerArquivo = f.headerArquivo.Substitui({{33, 52, A, ""}, {58, 58, A, ""}, {72, 72, A, ""}});
        l.headerLote = f.headerLote.Substitui({{34, 53, A, ""}});
        d.cnab240 = l;
        d.versaoArquivo240 = "081";
        d.versaoLote240 = "040";
        d.densidade240 = "01600";
        d.ocorrencias240 = {{"02"}, {"03", "26", "30", "36"}, {"06", "17"}, {"09", "25"}};
        d.cnab400 = &Sicredi400();
        d.ocorrencias400 = {{"02"}, {"03", "24", "27", "30", "32"}, {"06", "15", "17"}, {"09", "10"}};
        d.valoresArquivo = ValoresArquivoSicredi;
        // On return the sequence starts at position 3, after two digits of year and the generation
        // byte: a field beginning "24200007" gives "00007".
        d.valoresTitulo = ValoresTituloSicredi;
        // "AAByyyyyD": year, byte, sequence, check digit
        d.sequenciaRetorno = [](const TFiscBoleto&, TFiscLayoutRemessa, std::string_view campo) { return Trecho(campo, 3, 5); };
        // Sicredi uses its own naming scheme, in which the sequence shows in the extension instead
        // of in the name.
        d.nomeArquivo = NomeSicredi;
        r.push_back(std::move(d));
    }
    return r;
}

} // namespace

// The lists are tried in a fixed order and the first that holds the code wins, so a code listed
// both as partial and as full settlement counts as partial. Texts are compared exactly: "2" does
// not match "02". A code in no list gives srOutra.
TFiscSituacaoRetorno ClassificacaoOcorrencias::Classifica(std::string_view codigo) const {
    auto tem = [&](const std::vector<std::string_view>& l) { return std::find(l.begin(), l.end(), codigo) != l.end(); };
    if (tem(parcial)) return TFiscSituacaoRetorno::srLiquidadoParcial;
    if (tem(liquidado)) return TFiscSituacaoRetorno::srLiquidado;
    if (tem(entrada)) return TFiscSituacaoRetorno::srEntradaConfirmada;
    if (tem(rejeitado)) return TFiscSituacaoRetorno::srRejeitado;
    if (tem(baixado)) return TFiscSituacaoRetorno::srBaixado;
    return TFiscSituacaoRetorno::srOutra;
}

const DeclaracaoBanco* DeclaracaoDoBanco(TFiscTipoCobranca tipo) {
    // Built once, on the first call, and never changed afterwards, so the pointers returned stay
    // valid and callers must not delete them.
    static const std::vector<DeclaracaoBanco> kBancos = MontaDeclaracoes();
    for (const DeclaracaoBanco& d : kBancos)
        if (d.tipo == tipo) return &d;
    // A bank without a declaration gives nullptr, which the caller has to test.
    return nullptr;
}

} // namespace trandor::boleto
