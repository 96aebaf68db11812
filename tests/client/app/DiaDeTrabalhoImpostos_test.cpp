// The clerk's day, taxes, times and parties as the clerk set them, through
// the real windows against the real server and the stub authority:
// - a CT-e of ST 20 whose ICMS was typed: the value changed from 3.100,00 to
//   3.500,00 and "R$ ICMS" follows (280,01); the old 372,00 typed again is
//   asked about at the emission with both figures and, declined, nothing is
//   sent; changed again, it goes out with the ICMS of its figures; its
//   recipient typed in the lookup where the first letter already leaves one
//   client (the list shows it, the down arrow keeps the text), all with the
//   computer's zone set to UTC: the authority gets the present moment of São
//   Paulo;
// - a CT-e OS with "Cálculo automático" ticked before any rate: 12 % from
//   the tax table; with a rate of 0 under CST 00 it is refused with the
//   reason first; the computer's zone set to America/Manaus;
// - an MDF-e whose insurer is registered from the "Seguros" editor's "...":
//   the policy and endorsement typed stay and reach the authority, and the
//   manifest carries the form's emission time;
// - the other editors that bring a register row's fields (the CT-e's cargo
//   quantity, the endorsement, the collection order's line) keep what the
//   clerk typed;
// - every lookup of every screen: a single match is listed, the down arrow
//   keeps the typed text and Enter takes that row.
#include "tests/support/FusoDoComputador.h"
#include "tests/client/app/DiaDeTrabalho.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>

#include "client/framework/uEditores.h"
#include "client/framework/uForListPadrao.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/shell/uForPrincipal.h"
#include "client/shell/uGlobais.h"
#include "common/Base64.h"
#include "tests/support/fiscal/Gzip.h"

namespace trandor::client::teste {

namespace {

using trandor::test::FusoDoComputador;

// Seconds since the epoch do not depend on the time zone, so this stays a fair reference while
// FusoDoComputador has the computer in UTC or Manaus.
long long AgoraUTC()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Seconds since the epoch of "YYYY-MM-DDThh:mm:ss±hh:mm"; nullopt when it is not one.
std::optional<long long> Instante(const std::string& dh)
{
    std::smatch m;
    // regex_match takes the whole string, so a "Z" in place of the offset, fractions of a second
    // or an empty text give nullopt. The nine groups are digits and a sign, so the stoi calls
    // below cannot fail.
    if (!std::regex_match(dh, m, std::regex(R"((\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)([+-])(\d\d):(\d\d))")))
        return std::nullopt;
    std::tm t{};
    // std::tm counts years from 1900 and months from 0: "2025-01" becomes 125 and 0.
    t.tm_year = std::stoi(m[1]) - 1900;
    t.tm_mon = std::stoi(m[2]) - 1;
    t.tm_mday = std::stoi(m[3]);
    t.tm_hour = std::stoi(m[4]);
    t.tm_min = std::stoi(m[5]);
    t.tm_sec = std::stoi(m[6]);
    // The sign applies to hours and minutes together: "-03:00" gives -10800. The offset is then
    // subtracted, so 10:00:00-03:00 becomes 13:00:00 UTC.
    const long long fuso = (m[7] == "-" ? -1 : 1) * (std::stoi(m[8]) * 3600LL + std::stoi(m[9]) * 60LL);
    // timegm reads the fields as UTC. mktime would read them in the computer's zone, which these
    // tests change, and the result would move with it.
    return static_cast<long long>(timegm(&t)) - fuso;
}

// A time on a screen, read as the civil time of São Paulo today.
long long InstanteEmSaoPaulo(const QTime& hora)
{
    const long long agora = AgoraUTC();
    // The three hours come off before the division cuts to midnight, so the day is São Paulo's and
    // not UTC's. At 01:00 UTC it is 22:00 of the day before there: the day is cut to that earlier
    // midnight, 22 hours are added, then 3 more, and the result is 01:00 UTC again.
    const long long dia = (agora - 3 * 3600) / 86400 * 86400;
    return dia + hora.msecsSinceStartOfDay() / 1000 + 3 * 3600;
}

// Returns what lies between the first "<tag>" and the first "</tag>" after it, or an empty string
// when the opening is absent. The tag must stand bare: an element written with attributes is not
// found. The 2 added to the name's length is for "<" and ">".
std::string Entre(const std::string& xml, const std::string& tag)
{
    const auto i = xml.find("<" + tag + ">");
    if (i == std::string::npos)
        return {};
    const auto j = xml.find("</" + tag + ">", i);
    return xml.substr(i + tag.size() + 2, j - i - tag.size() - 2);
}

// An NF-e key of the sender with its check digit (modulo 11, weights 2 to 9 from the right).
std::string ChaveNFe(int numero)
{
    // 43 digits and the terminating zero: 6 + 14 + 5 + 9 + 1 + 8. The last 8 come from 10000000 +
    // numero, which keeps that width for numbers below 90000000; a longer one would be cut by
    // snprintf.
    char base[44];
    std::snprintf(base, sizeof base, "352412%s55001%09d1%08d", "11222333000181", numero, 10000000 + numero);
    int soma = 0, peso = 2;
    // Runs from the last of the 43 digits to the first, the weight going back to 2 after 9. For
    // numero 12355 the sum is 430.
    for (int i = 42; i >= 0; --i) {
        soma += (base[i] - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 both give digit 0, since 11 minus them would be 11 or 10, which are not
    // one digit. The 430 of numero 12355 leaves 1, so that key ends in 0; a remainder of 4 would
    // give 7.
    return std::string(base) + std::to_string(resto < 2 ? 0 : 11 - resto);
}

// An address typed in the address screen that "Incluir" of the list opens.
void Endereco(QDialog& d, const QString& cep, const QString& rua, const QString& numero, const QString& bairro,
              const QString& uf, const QString& cidade)
{
    // The address type is answered where the screen has it and shows it. Without it the step is
    // skipped and the rest is filled the same way.
    if (auto* tipo = Campo<TfFrComboDataset>(d, "FrTipoEndereco"); tipo && tipo->isVisible())
        Escolhe(tipo->cbDataSet, "Principal");
    Digita(Campo<QLineEdit>(d, "edCEP"), cep);
    Digita(Campo<QLineEdit>(d, "edLogradouro"), rua);
    Digita(Campo<QLineEdit>(d, "edNumero"), numero);
    Digita(Campo<QLineEdit>(d, "edBairro"), bairro);
    Procura(Campo<TfFrEditCombo>(d, "FrPaises"), "BRASIL");
    Escolhe(Campo<TfFrComboDataset>(d, "FrUnidadesFederais")->cbDataSet, uf);
    Procura(Campo<TfFrEditCombo>(d, "FrCidades"), cidade);
    Clica(Botao(d, "Gravar"));
}

// The text as the screen shows it, with a decimal comma, so expectations are written "248,01". The
// field must exist, as the pointer is used without a check.
QString Texto(QDialog& d, const char* nome) { return Campo<QAbstractSpinBox>(d, nome)->text(); }

// The emission dialog answered "Emitir"; the DACTE shown afterwards closed.
void Emite(const char* previa = "Conhecimento de Transporte Eletrônico")
{
    // This just registers the answers, so it has to run before the click that leads to the
    // emission. `previa` is the title of the document's preview window, which differs for the
    // MDF-e.
    SessaoDoDia().roteiro.quando("TfForEditEmissao", [](QDialog& d) { Clica(Botao(d, "Emitir")); });
    SessaoDoDia().roteiro.quando(previa, [](QDialog& p) { p.reject(); });
}

} // namespace

// The steps are methods rather than test bodies so that PRECISA can name them as a prerequisite,
// as cteICMSDigitado does with clienteXavantes. Steps hand results on through the session S(),
// such as the client's id in `ids`, and not through members of the fixture, which GoogleTest
// builds anew for each test.
class ImpostosDoDia : public DiaDeTrabalho {
protected:
    void clienteXavantes();
    void cteICMSDigitado();
    void cteOSAutomatico();
    void mdfeSeguroRegistrado();
};

// A client whose first letter no other client has.
void ImpostosDoDia::clienteXavantes()
{
    PRECISA(cadastros);
    etapa("clienteXavantes", [this] {
        cadastra("ActListClientes", {[](QDialog& e) {
                     Digita(Campo<QLineEdit>(e, "edCNPJ"), "33000167000101");
                     Digita(Campo<QLineEdit>(e, "edNome"), "Xavantes Comércio de Pisos Ltda");
                     Digita(Campo<QLineEdit>(e, "edNomeFan"), "Xavantes");
                     Digita(Campo<QLineEdit>(e, "edFone"), "2133334444");
                     Digita(Campo<QLineEdit>(e, "edInscEst"), "81234566");
                     // The address window's answer is registered before "Incluir" is clicked,
                     // because the click itself opens and runs that window. The same order, answer
                     // first and click after, holds throughout these steps.
                     S().roteiro.quando("TfForEditCadastro", [](QDialog& end) {
                         Endereco(end, "20040002", "Rua da Assembleia", "10", "Centro", "RJ", "Rio de Janeiro");
                     });
                     Clica(Botao(Campo<QWidget>(e, "fFrListEnderecos"), "Incluir"));
                 }},
                 {});
        // Read back from the database, which proves the client was saved. The id is kept so that
        // the lookup in cteICMSDigitado can be checked against the row itself and not just its
        // text.
        const std::string id = valor("SELECT CLIENTES_ID FROM CLIENTES WHERE CNPJ = '33000167000101'");
        ASSERT_FALSE(id.empty()) << "o cliente não foi gravado";
        S().ids["cliente:Xavantes"] = std::stoi(id);
    });
}

void ImpostosDoDia::cteICMSDigitado()
{
    PRECISA(cteDigitado);   // the company's first CT-e is that step's
    PRECISA(clienteXavantes);
    etapa("cteICMSDigitado", [this] {
        // The zone is changed before the command opens a window, since the emission time that the
        // form offers is checked under it.
        FusoDoComputador fuso("UTC");
        autoridadeAutorizaTudo();
        // Both marks are taken before the windows open, because the session already holds messages
        // and requests of earlier steps. `pedidos` also serves the check at the end, so one
        // request is counted over both emission attempts.
        const size_t desde = marca();
        const size_t pedidos = S().autoridade->recebidas().size();
        // The numbering window is answered just when no CT-e number exists yet. Otherwise the
        // answer would stay registered for a window this step does not expect.
        const bool primeiro = valor("SELECT COUNT(*) FROM CONHECIMENTO_NUM") == "0";
        S().roteiro.quando("TfForListCTe", [this, desde, primeiro, pedidos](QDialog& lista) {
            if (primeiro)
                S().roteiro.quando("TfForEditCTeConfigNum", [](QDialog& d) { Clica(Botao(d, "Finalizar")); });
            S().roteiro.quando("TfForEditCTe", [this](QDialog& e) {
                // The emission time the screen offers: São Paulo's, not the computer's (UTC).
                const QTime hora = Campo<QTimeEdit>(e, "Ed_Hora")->time();
                // The 90 seconds cover the time between the form's opening and this check. An hour
                // taken from the computer's UTC clock would be 10800 seconds off.
                EXPECT_LE(std::llabs(InstanteEmSaoPaulo(hora) - AgoraUTC()), 90) << hora.toString().toStdString();
                Procura(Campo<TfFrEditCombo>(*Campo<QWidget>(e, "FrCteRemetente"), "FrClientes"),
                        "Cerâmica Campinas Ltda");
                // The recipient typed: "X" already leaves one client, listed as any other.
                auto* dest = Campo<TfFrEditCombo>(*Campo<QWidget>(e, "FrCteDestinatario"), "FrClientes");
                // An ASSERT inside a lambda leaves that lambda alone: the form's remaining steps
                // are skipped, while the list's script and the checks after the command still run.
                ASSERT_NE(dest, nullptr);
                Clica(dest->EdCombo);
                Teclas(dest->EdCombo, "X");
                Espera(30);
                EXPECT_TRUE(dest->GridVisivel()) << "a única correspondência não apareceu em lista";
                EXPECT_EQ(Linhas(dest->Grid), 1);
                // Typed after the "X" that is already there, so the field holds "Xavantes" when
                // the arrow is pressed.
                Teclas(dest->EdCombo, "avantes");
                Espera(30);
                QTest::keyClick(dest->EdCombo, Qt::Key_Down);
                Espera(30);
                EXPECT_EQ(dest->EdCombo->text(), "Xavantes") << "a seta mudou o texto digitado";
                ASSERT_TRUE(dest->GridVisivel());
                // Enter is sent to the list and not to the edit, because the down arrow is meant
                // to have moved the clerk there.
                QTest::keyClick(dest->Grid, Qt::Key_Return);
                Espera(30);
                EXPECT_EQ(dest->GetValorToInteger(), S().ids["cliente:Xavantes"]);
                // The end of the text is compared, which leaves room for anything the lookup puts
                // before the name. The row itself is proved by the id just above.
                EXPECT_TRUE(dest->EdCombo->text().endsWith("Xavantes Comércio de Pisos Ltda"))
                    << dest->EdCombo->text().toStdString();
                Procura(Campo<TfFrEditCombo>(e, "FrCfop"), "6353");
                Digita(Campo<QLineEdit>(e, "edProdPredom"), "Pisos porcelanato");
                Digita(Campo<QWidget>(e, "edValCarga"), "18000,00");
                Digita(Campo<QWidget>(e, "edPesoCarga"), "2200,00");
                // The cargo quantity: the type typed stays when the unit is chosen after it.
                IncluiDetalhe(Campo<QWidget>(e, "FrListQuantCarga"), [](QDialog& q) {
                    Digita(Campo<QLineEdit>(q, "edTipMedida"), "PESO DECLARADO");
                    Escolhe(Campo<TfFrComboDataset>(q, "FrUnidade")->cbDataSet, "KG");
                    EXPECT_EQ(Campo<QLineEdit>(q, "edTipMedida")->text(), "PESO DECLARADO");
                    Digita(Campo<QWidget>(q, "edQuantidade"), "2200,00");
                });
                IncluiDetalhe(Campo<QWidget>(e, "FrNfe"), [](QDialog& n) {
                    Digita(Campo<QLineEdit>(n, "edChaveAcesso"), QString::fromStdString(ChaveNFe(12355)));
                });
                // ICMS typed: ST 20, 33,33 % and 12 % by hand.
                Escolhe(Campo<TfFrComboDataset>(e, "FrSitTributaria")->cbDataSet, "20");
                // The click toggles the box. Had it started unticked, the click would have turned
                // the calculation on and the rates below would not be the clerk's own, hence the
                // ASSERT that follows.
                Clica(Campo<QCheckBox>(e, "cbAutoCalc"));
                ASSERT_FALSE(Campo<QCheckBox>(e, "cbAutoCalc")->isChecked());
                Digita(Campo<QWidget>(e, "edPercRedBasCalcIcms"), "33,33");
                Digita(Campo<QWidget>(e, "edPercAliqIcms"), "12,00");
                Digita(Campo<QWidget>(e, "edValTotPrestServ"), "3100,00");
                // 3.100,00 less 33,33 % is 2.066,77, and 12 % of that is 248,0124, shown as
                // 248,01.
                EXPECT_EQ(Texto(e, "edValIcms"), "248,01");
                Digita(Campo<QWidget>(e, "edValTotPrestServ"), "3500,00");
                // The base is shown whole. The reduction enters in the tax alone: 3.500,00 x
                // 0,6667 x 12 % = 280,014, shown as 280,01.
                EXPECT_EQ(Texto(e, "edValBasCalcIcms"), "3500,00");
                EXPECT_EQ(Texto(e, "edValIcms"), "280,01") << "o ICMS ficou o de antes da mudança do valor";
                // The old value typed over it: it stays on the screen...
                Digita(Campo<QWidget>(e, "edValIcms"), "372,00");
                EXPECT_EQ(Texto(e, "edValIcms"), "372,00");
                captura(e, "cte_icms_digitado");
                // ...and the emission asks, with both figures; declined, nothing goes out.
                respondeEmissao();
                // Saying yes to the emission leads to the question about the figures, which is
                // then declined. The two answers are told apart by a piece of each message.
                responde("Deseja emitir o CT-e?", mrYes);
                responde("não confere com o que dão", mrNo);
                // The emission dialog is answered here without Emite(), because a declined
                // emission shows no DACTE and the answer for its preview would be left over for a
                // later window.
                S().roteiro.quando("TfForEditEmissao", [](QDialog& d) { Clica(Botao(d, "Emitir")); });
                Clica(Botao(e, "Gravar"));
            });
            Clica(Botao(lista, "Incluir"));
            EXPECT_TRUE(viu("O valor do ICMS informado (R$ 372,00) não confere com o que dão a base de cálculo de "
                            "R$ 3.500,00 reduzida em 33,33 % e a alíquota de 12,00 %: R$ 280,01.",
                            desde))
                << mensagensDesde(desde);
            EXPECT_TRUE(viu("Falha na emissão. CT-e não emitido.", desde)) << mensagensDesde(desde);
            EXPECT_TRUE(EnviadosA("/cte/CTeRecepcaoSinc_4.00", pedidos).empty());

            // Opened again, the value changed: the ICMS follows and goes out without a question.
            QTableView* g = Grade(lista);
            // Declining the emission does not undo the saving: the CT-e has to be in the list,
            // with the ICMS as typed.
            const int l = LinhaCom(g, "Produto predominante", "Pisos porcelanato");
            ASSERT_GE(l, 0) << mensagensDesde(desde);
            ClicaLinha(g, l);
            // Registered under the same window name as the first script, but after that window has
            // closed, so the two cannot be confused.
            S().roteiro.quando("TfForEditCTe", [this](QDialog& e) {
                // Opening the CT-e brings back the typed 372,00 and does not recalculate it. It is
                // the change of the service value below that does: 3.600,00 x 0,6667 x 12 % =
                // 288,0144.
                EXPECT_EQ(Texto(e, "edValIcms"), "372,00");
                Digita(Campo<QWidget>(e, "edValTotPrestServ"), "3600,00");
                EXPECT_EQ(Texto(e, "edValIcms"), "288,01");
                // A new mark, because the question asked in the first attempt comes after `desde`
                // and would be found again from there.
                const size_t antes = marca();
                respondeEmissao();
                responde("Deseja emitir o CT-e?", mrYes);
                Emite();
                Clica(Botao(e, "Gravar"));
                EXPECT_FALSE(viu("não confere com o que dão", antes)) << mensagensDesde(antes);
            });
            Clica(Botao(lista, "Editar"));
            // The row is looked up anew, as its position from before the edit need not hold once
            // the list has been refreshed.
            const int emitido = LinhaCom(g, "Produto predominante", "Pisos porcelanato");
            ASSERT_GE(emitido, 0);
            EXPECT_EQ(Celula(g, emitido, "Status"), "A") << mensagensDesde(desde);
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTe");
        const auto enviados = EnviadosA("/cte/CTeRecepcaoSinc_4.00", pedidos);
        ASSERT_EQ(enviados.size(), 1u) << mensagensDesde(desde);
        const std::string& xml = enviados[0];
        // The base goes out unreduced with the reduction beside it, the same way the screen shows
        // them. The elements are compared as one run of text, so their order counts, and so does
        // the absence of anything between them.
        EXPECT_NE(xml.find("<ICMS20><CST>20</CST><pRedBC>33.33</pRedBC><vBC>3600.00</vBC><pICMS>12.00</pICMS>"
                           "<vICMS>288.01</vICMS></ICMS20>"),
                  std::string::npos)
            << xml.substr(xml.find("<imp>"), 300);
        // The search is limited to the recipient's block, so the same CNPJ under another party
        // would not satisfy it.
        EXPECT_NE(Entre(xml, "dest").find("<CNPJ>33000167000101</CNPJ>"), std::string::npos) << Entre(xml, "dest");
        // The present moment of São Paulo, with its offset, whatever the computer's zone.
        const std::string dhEmi = Entre(xml, "dhEmi");
        // "YYYY-MM-DDThh:mm:ss" takes 19 characters, so the offset starts at index 19.
        EXPECT_EQ(dhEmi.substr(19), "-03:00") << dhEmi;
        const auto instante = Instante(dhEmi);
        ASSERT_TRUE(instante.has_value()) << dhEmi;
        // The limits are uneven on purpose: the document was stamped before this line runs, so it
        // may be up to 15 minutes old but hardly ahead. The computer's UTC hour labelled -03:00
        // would lie 10800 seconds in the future and fail here.
        EXPECT_LE(*instante, AgoraUTC() + 5) << dhEmi << " está adiante do presente";
        EXPECT_GE(*instante, AgoraUTC() - 900) << dhEmi;
        // The stored value is checked too, so that screen, XML and database agree. This query
        // gives decimals with a comma, unlike the XML.
        EXPECT_EQ(valor("SELECT VAL_ICMS FROM CONHECIMENTO WHERE PROD_PRED = 'Pisos porcelanato'"), "288,01");
    });
}

void ImpostosDoDia::cteOSAutomatico()
{
    PRECISA(cteOS);
    etapa("cteOSAutomatico", [this] {
        // Manaus is one hour behind São Paulo. Its local hour sent with -03:00 would be 3600
        // seconds off, well beyond the 120 allowed at the end.
        FusoDoComputador fuso("America/Manaus");
        autoridadeAutorizaTudo();
        const size_t desde = marca();
        // Errors of earlier steps may be in the list already, so the refusal is checked by the
        // count not growing.
        const size_t errosAntes = S().dialogos.erros.size();
        const size_t pedidos = S().autoridade->recebidas().size();
        // Captured by reference in the window scripts. That holds because the scripts run inside
        // comando(), before this scope ends.
        auto emite = [this] {
            respondeEmissao();
            Emite();
        };
        S().roteiro.quando("TfForListCTeOS", [this, desde, errosAntes, pedidos, &emite](QDialog& lista) {
            S().roteiro.quando("TfForEditCTeOS", [this, &emite](QDialog& e) {
                // Clicked just when ticked, so the form starts with the calculation off whatever
                // its initial state. With it on, the rate could be filled in and the refusal for
                // 0,00 % would not be reached.
                if (Campo<QCheckBox>(e, "CbAutoCalc")->isChecked())
                    Clica(Campo<QCheckBox>(e, "CbAutoCalc"));
                Procura(Campo<TfFrEditCombo>(e, "Fr_Tomador"), "Cerâmica Campinas Ltda");
                Procura(Campo<TfFrEditCombo>(e, "Fr_Motoristas"), "José da Silva");
                Procura(Campo<TfFrEditCombo>(e, "Fr_Natop"), "6353");
                Procura(Campo<TfFrEditCombo>(e, "Fr_VeiculosAssoc"), "Cavalo mecânico Volvo FH");
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_TipoServico")->cbDataSet, "Transporte de Pessoas");
                Digita(Campo<QLineEdit>(e, "Ed_Desc_Carga"), "Excursão de clientes");
                Digita(Campo<QWidget>(e, "Ed_QuantCarga"), "40");
                Digita(Campo<QWidget>(e, "EdDataFretamento"), "23/12/2026");
                Digita(Campo<QWidget>(e, "EdHoraFretamento"), "08:00:00");
                Procura(Campo<TfFrEditCombo>(e, "Fr_CidadeOrigem"), "São Paulo");
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_UFDestino")->cbDataSet, "RJ");
                Procura(Campo<TfFrEditCombo>(e, "Fr_CidadeDestino"), "Rio de Janeiro");
                // CST 00 on 2.000,00 with no rate yet: refused at the emission, saying why.
                Digita(Campo<QWidget>(e, "EdValPrestServ"), "2000,00");
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_ST")->cbDataSet, "00");
                // Confirms the starting point of the refusal: choosing CST 00 and a value fills in
                // neither rate nor tax while the calculation is off.
                EXPECT_EQ(Texto(e, "EdPercAliqICMS"), "0,00");
                EXPECT_EQ(Texto(e, "EdValICMS"), "0,00");
                IncluiDetalhe(Campo<QWidget>(e, "Fr_CTeOS_Seguro"), [](QDialog& s) {
                    Escolhe(Campo<TfFrComboDataset>(s, "Fr_RespSeguro")->cbDataSet, "Emitente do CT-e");
                    Digita(Campo<QLineEdit>(s, "edNomeSeguradora"), "Seguradora Estrada Segura");
                    Digita(Campo<QLineEdit>(s, "edNumApolice"), "APL-2024-77");
                });
                responde("Deseja emitir o CT-e OS agora?", mrYes);
                S().roteiro.quando("TfForEditEmissao", [](QDialog& d) { Clica(Botao(d, "Emitir")); });
                Clica(Botao(e, "Gravar"));
            });
            Clica(Botao(lista, "Incluir"));
            // what to mend, told as a warning: no error report
            EXPECT_TRUE(viu("A situação tributária 00 é tributada, mas a alíquota do ICMS está em 0,00 %", desde))
                << mensagensDesde(desde);
            EXPECT_EQ(S().dialogos.erros.size(), errosAntes);
            EXPECT_TRUE(viu("Falha na emissão. CT-e OS não emitido.", desde)) << mensagensDesde(desde);
            // The refusal has to come before anything is sent, so no request may have reached the
            // authority since `pedidos`.
            EXPECT_TRUE(EnviadosA("/cte/CTeRecepcaoOS_4.00", pedidos).empty());

            // "Cálculo automático" ticked: the rate of SP to RJ from the tax table.
            QTableView* g = Grade(lista);
            // The refused CT-e OS is found by its status, as the last row that is not "A". The
            // index stays -1 when all rows are authorised or the list is empty, and the ASSERT
            // below stops there.
            int linha = -1;
            for (int l = 0; l < Linhas(g); ++l)
                if (Celula(g, l, "Código Status do CTE") != "A")
                    linha = l;
            ASSERT_GE(linha, 0) << mensagensDesde(desde);
            ClicaLinha(g, linha);
            S().roteiro.quando("TfForEditCTeOS", [this, &emite](QDialog& e) {
                Clica(Campo<QCheckBox>(e, "CbAutoCalc"));
                ASSERT_TRUE(Campo<QCheckBox>(e, "CbAutoCalc")->isChecked());
                // Ticking the box is enough, nothing else being typed in this window: the rate
                // comes in, the base is the 2.000,00 saved before, and 12 % of it is 240,00.
                EXPECT_EQ(Texto(e, "EdPercAliqICMS"), "12,00");
                EXPECT_EQ(Texto(e, "EdValBasCalc"), "2000,00");
                EXPECT_EQ(Texto(e, "EdValICMS"), "240,00");
                captura(e, "cteos_calculo_automatico");
                responde("Deseja emitir o CT-e OS agora?", mrYes);
                emite();
                Clica(Botao(e, "Gravar"));
            });
            Clica(Botao(lista, "Editar"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTeOS");
        const auto enviados = EnviadosA("/cte/CTeRecepcaoOS_4.00", pedidos);
        ASSERT_EQ(enviados.size(), 1u) << mensagensDesde(desde);
        const std::string& xml = enviados[0];
        EXPECT_NE(xml.find("<ICMS00><CST>00</CST><vBC>2000.00</vBC><pICMS>12.00</pICMS><vICMS>240.00</vICMS></ICMS00>"),
                  std::string::npos)
            << xml.substr(xml.find("<imp>"), 300);
        // São Paulo's moment, though the computer counts Manaus's hours.
        const std::string dhEmi = Entre(xml, "dhEmi");
        EXPECT_EQ(dhEmi.substr(19), "-03:00") << dhEmi;
        const auto instante = Instante(dhEmi);
        ASSERT_TRUE(instante.has_value()) << dhEmi;
        EXPECT_LE(std::llabs(*instante - AgoraUTC()), 120) << dhEmi;
    });
}

void ImpostosDoDia::mdfeSeguroRegistrado()
{
    PRECISA(mdfe);
    etapa("mdfeSeguroRegistrado", [this] {
        FusoDoComputador fuso("UTC");
        autoridadeAutorizaTudo();
        const size_t desde = marca();
        const size_t pedidos = S().autoridade->recebidas().size();
        const QString chave = QString::fromStdString(S().textos["chave"]);
        // Filled by the form's script and read after the command returns, to be compared with the
        // XML. It has to live outside both lambdas for that.
        QString horaDoFormulario;
        S().roteiro.quando("TfForListMDFe", [this, chave, &horaDoFormulario](QDialog& lista) {
            S().roteiro.quando("TfForEditMDFe", [this, chave, &horaDoFormulario](QDialog& e) {
                // Read before the rest is filled, so it is the time the form offered by itself.
                horaDoFormulario = Campo<QTimeEdit>(e, "edHoraEmissao")->time().toString("HH:mm:ss");
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_UFCarga")->cbDataSet, "SP");
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_UFDescarga")->cbDataSet, "RJ");
                S().roteiro.quando("Informações de Municipios de Carga do MDF-e", [](QDialog& m) {
                    Procura(Campo<TfFrEditCombo>(m, "FrCidades"), "Campinas");
                    Clica(Botao(m, "Gravar"));
                });
                Clica(Botao(Campo<QWidget>(e, "FrListMDFeInfMunicipiosC"), "Incluir"));
                // Three windows deep: the manifest opens the municipality, which opens the
                // document. Each script registers the next one before its own click, and the
                // document is saved before the municipality that holds it.
                S().roteiro.quando("Informações de Municipios de Descarga do MDF-e", [chave](QDialog& m) {
                    Procura(Campo<TfFrEditCombo>(m, "FrCidades"), "Rio de Janeiro");
                    SessaoDoDia().roteiro.quando("Informações dos Documentos Fiscais vinculados ao Manifesto",
                                                 [chave](QDialog& d) {
                                                     Digita(Campo<QLineEdit>(d, "Ed_Chave"), chave);
                                                     Digita(Campo<QWidget>(d, "Ed_ValorCarga"), "15000,00");
                                                     Digita(Campo<QWidget>(d, "Ed_PesoCarga"), "1000,0000");
                                                     Clica(Botao(d, "Gravar"));
                                                 });
                    Clica(Botao(Campo<QWidget>(m, "FrListMDFeInfDocManifesto"), "Incluir"));
                    Clica(Botao(m, "Gravar"));
                });
                Clica(Botao(Campo<QWidget>(e, "FrListMDFeInfMunicipiosD"), "Incluir"));
                Digita(Campo<QLineEdit>(e, "Ed_Prod_Pred"), "Revestimento cerâmico");
                Digita(Campo<QWidget>(e, "edPeso"), "1000,0000");
                Digita(Campo<QWidget>(e, "edValorCarga"), "15000,00");
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_TipoCarregamento")->cbDataSet, "05");
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_UnidMedida")->cbDataSet, "KG");
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_VeiculoAssoc")->cbDataSet, "Cavalo mecânico Volvo FH");
                S().roteiro.quando("TfForListCadastro", [](QDialog& sel) {
                    QTableView* g = Grade(sel);
                    ClicaLinha(g, LinhaCom(g, "Nome", "José da Silva"));
                    Clica(Botao(sel, "Selecionar"));
                });
                Clica(Botao(Campo<QWidget>(e, "Fr_List_Motoristas"), "Incluir"));
                Escolhe(Campo<TfFrComboDataset>(e, "FrRespSeguro")->cbDataSet, "Emitente");
                // "Seguros": the policy and endorsement typed, then the insurer
                // registered from its "...": what was typed stays.
                S().roteiro.quando("Seguros", [](QDialog& seg) {
                    Digita(Campo<QLineEdit>(seg, "Ed_Apolice"), "APL-2025-09");
                    Digita(Campo<QLineEdit>(seg, "Ed_Averbacao"), "AVB-0001");
                    SessaoDoDia().roteiro.quando("TfForListSelecao", [](QDialog& sel) {
                        SessaoDoDia().roteiro.quando("TfForEditCadastro", [](QDialog& c) {
                            Digita(Campo<QWidget>(c, "EdCodInterno"), "2");
                            Digita(Campo<QLineEdit>(c, "edCNPJ"), "11444777000161");
                            Digita(Campo<QLineEdit>(c, "edNome"), "Seguradora Rota Sul S.A.");
                            // The insurer's own policy differs from the one typed in "Seguros". If
                            // registering the insurer filled in that field, "APL-ROTA-SUL" would
                            // show up in the check below.
                            Digita(Campo<QLineEdit>(c, "EdApolice"), "APL-ROTA-SUL");
                            Clica(Botao(c, "Gravar"));
                        });
                        // Nothing is chosen in the list after this. The insurer just registered is
                        // expected to come back as the combo's value, which is checked after the
                        // click on "...".
                        Clica(Botao(sel, "Incluir"));
                    });
                    Clica(Campo<TfFrComboDataset>(seg, "FrSeguradora")->BtProcura);
                    EXPECT_EQ(Campo<TfFrComboDataset>(seg, "FrSeguradora")->GetValor_Texto(), "Seguradora Rota Sul S.A.");
                    EXPECT_EQ(Campo<QLineEdit>(seg, "Ed_Apolice")->text(), "APL-2025-09");
                    EXPECT_EQ(Campo<QLineEdit>(seg, "Ed_Averbacao")->text(), "AVB-0001");
                    captura(seg, "mdfe_seguros_registrada");
                    Clica(Botao(seg, "Gravar"));
                });
                Clica(Botao(Campo<QWidget>(e, "FrListMDFeSeguro"), "Incluir"));
                // The whole chain of questions is answered before "Gravar", which sets it off. The
                // preview before the transmission is declined, so the one that Emite() closes is
                // the one shown afterwards.
                responde("Deseja emitir o MDF-e?", mrYes);
                responde("Deseja Visualizar o DAMDFe antes de transmitir?", mrNo);
                responde("Deseja Transmitir o MDF-e para a SEFAZ?", mrYes);
                responde("Deseja Transmitir por Email?", mrNo);
                Emite("Manifesto de Documento Eletrônico");
                Clica(Botao(e, "Gravar"));
            });
            Clica(Botao(lista, "Incluir"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListMDFe");
        ASSERT_FALSE(valor("SELECT SEGURADORA_ID FROM SEGURADORA WHERE CNPJ = '11444777000161'").empty())
            << mensagensDesde(desde);
        const auto enviados = EnviadosA("/mdfe/MDFeRecepcaoSinc_3.00", pedidos);
        ASSERT_EQ(enviados.size(), 1u) << mensagensDesde(desde);
        const std::string& xml = enviados[0];
        // The two elements are sought side by side, which ties the endorsement to this policy and
        // not to another one in the manifest.
        EXPECT_NE(xml.find("<nApol>APL-2025-09</nApol><nAver>AVB-0001</nAver>"), std::string::npos) << Entre(xml, "seg");
        // The form's emission time (the company's clock), not midnight.
        const std::string dhEmi = Entre(xml, "dhEmi");
        // 19 characters of date and time and 6 of offset. With the size asserted first, the substr
        // calls below stay within the text.
        ASSERT_EQ(dhEmi.size(), 25u) << dhEmi;
        // The hour starts at index 11, after "YYYY-MM-DDT". Equality to the second shows that the
        // form's time was carried over and not read again at the emission.
        EXPECT_EQ(dhEmi.substr(11, 8), horaDoFormulario.toStdString());
        EXPECT_NE(dhEmi.substr(11, 8), "00:00:00");
        EXPECT_EQ(dhEmi.substr(19), "-03:00");
        const auto instante = Instante(dhEmi);
        ASSERT_TRUE(instante.has_value());
        // Wider than the CT-e OS's 120 seconds, because the time was read when the form opened and
        // the whole form was filled in after that.
        EXPECT_LE(std::llabs(*instante - AgoraUTC()), 900) << dhEmi;
        EXPECT_EQ(xml.find("indAltoDesemp"), std::string::npos);
    });
}

TEST_F(ImpostosDoDia, ICMSDigitadoSegueOValorEPerguntaAntesDeEmitir) { cteICMSDigitado(); }
TEST_F(ImpostosDoDia, CTeOSComCalculoAutomaticoTomaAAliquotaDaTabela) { cteOSAutomatico(); }
TEST_F(ImpostosDoDia, SeguradoraRegistradaNoSegurosGuardaOQueFoiDigitado) { mdfeSeguroRegistrado(); }

// The other editors that bring a register row's fields keep what the clerk
// typed: the endorsement's policy when the insurer is chosen after it, the
// collection order's line's municipality when the recipient is picked after
// it (the CT-e's cargo quantity is in the CT-e above).
TEST_F(ImpostosDoDia, EditoresSoPreenchemOQueOBalconistaDeixouVazio)
{
    PRECISA(mdfe);
    const size_t desde = marca();
    S().roteiro.quando("TfForListAverbacao", [](QDialog& lista) {
        S().roteiro.quando("TfForEditAverbacao", [](QDialog& e) {
            Digita(Campo<QLineEdit>(e, "Ed_Apolice"), "APL-DIGITADA");
            Escolhe(Campo<QComboBox>(e, "FrSeguradora"), "Seguradora Estrada Segura S.A.");
            EXPECT_EQ(Campo<QLineEdit>(e, "Ed_Apolice")->text(), "APL-DIGITADA");
            // Emptied by the clerk, the insurer's policy comes.
            Campo<QLineEdit>(e, "Ed_Apolice")->clear();
            // The insurer is emptied first so that choosing it again is a change. Choosing the
            // item a combo box already holds signals none, and the policy would not be brought.
            Escolhe(Campo<QComboBox>(e, "FrSeguradora"), "");
            Escolhe(Campo<QComboBox>(e, "FrSeguradora"), "Seguradora Estrada Segura S.A.");
            EXPECT_EQ(Campo<QLineEdit>(e, "Ed_Apolice")->text(), "APL-2024-77");
            e.reject();
        });
        Clica(Botao(lista, "Incluir"));
        Clica(Botao(lista, "Sair"));
    });
    comando("ActListAverbacao");
    S().roteiro.quando("TfForListCadastro", [](QDialog& lista) {
        S().roteiro.quando("TfForEditCadastro", [](QDialog& e) {
            // The collection order and its line open under the same window name. The line's script
            // is registered from inside the order's, when the order's own is already running, so
            // the first window cannot take it.
            S().roteiro.quando("TfForEditCadastro", [](QDialog& d) {
                Procura(Campo<TfFrEditCombo>(d, "FrPaises"), "BRASIL");
                Escolhe(Campo<TfFrComboDataset>(d, "FrUnidadesFederais")->cbDataSet, "RJ");
                Procura(Campo<TfFrEditCombo>(d, "FrCidades"), "Niterói");
                Procura(Campo<TfFrEditCombo>(d, "Fr_Destinatario"), "Distribuidora Carioca S.A.");
                EXPECT_EQ(Campo<TfFrEditCombo>(d, "FrCidades")->GetValor_Texto(), "Niterói");
                d.reject();
            });
            Clica(Botao(Campo<QWidget>(e, "FrListOrdColeta_Det"), "Incluir"));
            e.reject();
        });
        Clica(Botao(lista, "Incluir"));
        Clica(Botao(lista, "Sair"));
    });
    // Both windows are left with reject(), and the order may ask whether to save; the answer keeps
    // the register as it was.
    responde("Deseja salvar", mrNo);
    comando("ActListOrdColeta");
    EXPECT_TRUE(S().dialogos.erros.empty()) << mensagensDesde(desde);
}

// Every lookup of every window the commands open (and of the edit screen
// their "Incluir" opens) that has rows: typed up to where one row is left,
// the row is listed; the down arrow goes into the list without touching the
// text; Enter takes that row.
TEST_F(ImpostosDoDia, TodaProcuraListaAUnicaCorrespondenciaESetaNaoMudaOTexto)
{
    PRECISA(clienteXavantes);
    TDialogosTeste& dialogos = S().dialogos;
    std::vector<QAction*> comandos;
    for (QAction* a : fForPrincipal->findChildren<QAction*>())
        if (a->objectName().startsWith("Act"))
            comandos.push_back(a);
    // Guards against an empty or shortened list of commands, with which the loop below would pass
    // having opened next to nothing.
    ASSERT_GT(comandos.size(), 60u);
    int vistas = 0;
    // Tells whether the widget or a parent below `raiz` was hidden. A page of a QStackedWidget is
    // hidden merely because another page is in front, so it does not count: its lookups can still
    // be brought into view by Mostra.
    auto oculto = [](QWidget* w, QWidget* raiz) {
        for (QWidget* p = w; p && p != raiz; p = p->parentWidget())
            if (p->isHidden() && !qobject_cast<QStackedWidget*>(p->parentWidget()))
                return true;
        return false;
    };
    auto confere = [&](QDialog& d) {
        for (TfFrEditComboDataset* fr : d.findChildren<TfFrEditComboDataset*>()) {
            if (oculto(fr, &d) || !fr->isEnabled() || !fr->EdCombo->isEnabled() || fr->EdCombo->isReadOnly() ||
                !fr->Habilitado())
                continue;
            auto& t = *fr->DataSet;
            if (!t.active() || t.fieldCount() == 0 || t.findField(fr->ListField) == nullptr ||
                t.findField(fr->KeyField) == nullptr)
                continue;
            // A filter left on the dataset would hide rows from the search below, so it starts
            // from all of them.
            t.setFiltered(false);
            t.setFilter("");
            // A row and the shortest start of its text that leaves it alone.
            std::string alvo, texto;
            for (int r = 0; r < t.rawRowCount() && alvo.empty(); ++r) {
                // Cleared on each turn, because the attempts on the previous row leave their
                // filter on and the record number, which starts at 1, has to refer to the full
                // set.
                t.setFiltered(false);
                t.setFilter("");
                t.setRecNo(r + 1);
                // Name and key are copied here, before FiltraDados changes which row is current.
                const std::string nome = t.fieldByName(fr->ListField).asString();
                const std::string chave = t.fieldByName(fr->KeyField).asString();
                const QString q = QString::fromStdString(nome).trimmed();
                if (q.isEmpty() || chave.empty() || chave == "0" || q.contains('*'))
                    continue;
                // Tries one letter, then two, up to 12. "Xavantes" is alone at "X" when no other
                // row starts so; a row still not alone at 12 gives way to the next. The text is
                // cut as a QString, so an accented letter counts as one and is not split in its
                // UTF-8 bytes.
                for (int n = 1; n <= std::min<int>(q.size(), 12); ++n) {
                    const std::string p = q.left(n).toStdString();
                    if (QString::fromStdString(p).endsWith(' '))
                        continue;
                    // One row left is not enough: it must be the row being tried, so its key is
                    // compared as well.
                    if (fr->FiltraDados(p, fr->ListField) && t.recordCount() == 1 &&
                        t.fieldByName(fr->KeyField).asString() == chave) {
                        alvo = chave;
                        texto = p;
                        break;
                    }
                }
            }
            // The search above filtered the lookup's own dataset. The filter is removed so that
            // what is listed next results from the typing alone.
            t.setFiltered(false);
            t.setFilter("");
            // A lookup with no rows, or where no start of a text singles one out, has nothing to
            // show here and is passed over.
            if (alvo.empty())
                continue;
            ++vistas;
            const std::string onde = d.metaObject()->className() + std::string(" \"") +
                                     d.windowTitle().toStdString() + "\": " + fr->objectName().toStdString() +
                                     " com \"" + texto + "\"";
            if (!Mostra(fr->EdCombo))
                continue;
            // A value the form opened with is cleared and any remaining text selected, so the
            // typed letters replace it and the final key can come just from this choice.
            fr->LimparCampo(true);
            Espera();
            fr->EdCombo->selectAll();
            Teclas(fr->EdCombo, QString::fromStdString(texto));
            Espera();
            // Only a lookup that searches while typing has to show its list by now. For the others
            // the list is looked at after the arrow, and the key must match in either case.
            if (fr->BuscaDigitando)
                EXPECT_TRUE(fr->GridVisivel()) << onde << ": a única correspondência não apareceu em lista";
            QTest::keyClick(fr->EdCombo, Qt::Key_Down);
            Espera();
            EXPECT_EQ(fr->EdCombo->text().toStdString(), texto) << onde << ": a seta mudou o texto";
            if (fr->GridVisivel()) {
                QTest::keyClick(fr->Grid, Qt::Key_Return);
                Espera();
            }
            EXPECT_EQ(fr->KeyValue, alvo) << onde;
        }
    };
    for (QAction* a : comandos) {
        SCOPED_TRACE(a->objectName().toStdString());
        // The depth belongs to one command. The hook holds a reference to it, so the hook is set
        // again before each trigger and replaced once the loop is over.
        int profundidade = 0;
        dialogos.aoExibirForm = [&](QDialog& d) {
            // The command's window enters at 0 and raises the depth to 1; the edit screen its
            // "Incluir" opens enters at 1 and raises it to 2. A window opened from there finds 2
            // and is turned away unshown, which keeps the walk from going deeper.
            if (profundidade > 1)
                return int(QDialog::Rejected);
            // The window is shown without a modal loop of its own, so the checks run right here
            // and the caller then gets Rejected, as if the clerk had closed it without saving.
            d.show();
            QApplication::processEvents();
            ++profundidade;
            confere(d);
            // Just the command's own list opens its "Incluir", and when the button can be used.
            // The click comes back into this same hook for the edit screen before it returns.
            if (auto* lista = dynamic_cast<TfForListPadrao*>(&d); lista && profundidade == 1 && lista->nbiInc &&
                                                                 lista->nbiInc->isVisible() && lista->nbiInc->isEnabled())
                lista->nbiInc->Click();
            QApplication::processEvents();
            --profundidade;
            d.hide();
            return int(QDialog::Rejected);
        };
        // Answers left over from another step or command are dropped, so they cannot reply to a
        // question of this one.
        dialogos.respostas.clear();
        a->trigger();
        QApplication::processEvents();
    }
    // The session outlives this test, so the hook that plays the scripts is put back. Without it,
    // a later step's windows would go through the checks above instead of their scripts.
    dialogos.aoExibirForm = [](QDialog& f) { return S().roteiro.exibe(f); };
    RecordProperty("procuras", vistas);
    // Many lookups are skipped for good reasons, so this makes sure that enough had a usable row
    // for the test to mean something.
    EXPECT_GT(vistas, 20) << vistas << " procuras conferidas";
}

} // namespace trandor::client::teste
