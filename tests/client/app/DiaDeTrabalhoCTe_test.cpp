// The clerk's day, a CT-e whose value changes: typed in its edit screen with
// the NF-e keys of the shipper (one mistyped, one from the shipper's CSV
// file with a mistyped line), saved, opened again to change the value of
// the service (the ICMS follows on the screen and in what the authority
// receives), emitted, viewed with its parties' addresses, e-mailed with the
// payment form it was entered with, corrected with a field typed and
// confirmed with Enter, given a JPEG delivery photo, cancelled (one file for
// the event) and printed again with the cancellation's protocol.
#include "tests/client/app/DiaDeTrabalho.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <map>
#include <regex>

#include "client/cte/uFrCTe_Paginas.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrEnderecos.h"
#include "client/framework/uFrRegional.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/registers/uFrLogotipo.h"
#include "client/shell/uGlobais.h"
#include "common/Base64.h"
#include "tests/client/shell/CapturaTelas.h"
#include "tests/support/Pdf.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/Gzip.h"

namespace trandor::client::teste {

namespace fs = std::filesystem;

namespace {

// NF-e of the sender (CNPJ 11.222.333/0001-81): typed, then from its CSV file.
const char* const kNFeDigitada = "35241211222333000181550010000123481123456780";
const char* const kNFeDigitadaErrada = "35241211222333000181550010000123481123456781";   // last digit mistyped
const char* const kNFeDoArquivo = "35241211222333000181550010000123491123456787";
const char* const kNFeDoArquivoErrada = "35241211222333000181550010000123501123456789";   // its digit is 8

// The files under the folder whose name holds `trecho`.
std::vector<fs::path> ArquivosCom(const fs::path& pasta, const std::string& trecho)
{
    std::vector<fs::path> r;
    std::error_code ec;
    if (!fs::is_directory(pasta, ec))
        return r;
    for (const auto& e : fs::recursive_directory_iterator(pasta))
        if (e.is_regular_file() && e.path().filename().string().find(trecho) != std::string::npos)
            r.push_back(e.path());
    return r;
}

// The emission as the clerk answers it: "Emitir", the DACTE shown afterwards closed.
void Emite()
{
    SessaoDoDia().roteiro.quando("TfForEditEmissao", [](QDialog& d) { Clica(Botao(d, "Emitir")); });
    SessaoDoDia().roteiro.quando("Conhecimento de Transporte Eletrônico", [](QDialog& previa) { previa.reject(); });
}

QString Texto(QDialog& e, const char* nome) { return Campo<QAbstractSpinBox>(e, nome)->text(); }

} // namespace

class DiaDeTrabalhoCTe : public DiaDeTrabalho {
protected:
    // The parties' addresses on the "Dados" page, as registered.
    void confereEnderecos(QDialog& e)
    {
        auto* rem = Campo<TfFrCTe_Remetente>(e, "FrCteRemetente");
        auto* dest = Campo<TfFrCTe_Remetente>(e, "FrCteDestinatario");
        ASSERT_NE(rem, nullptr);
        ASSERT_NE(dest, nullptr);
        EXPECT_EQ(rem->FrEndereco->edLogradouro->text(), "Rua Barão de Jaguara");
        EXPECT_EQ(rem->FrEndereco->edNumero->text(), "500");
        EXPECT_EQ(rem->FrEndereco->edBairro->text(), "Centro");
        EXPECT_EQ(rem->FrEndereco->FrRegional->FrCidades->GetValor_Texto(), "Campinas");
        EXPECT_EQ(dest->FrEndereco->edLogradouro->text(), "Avenida Rio Branco");
        EXPECT_EQ(dest->FrEndereco->edNumero->text(), "45");
        EXPECT_EQ(dest->FrEndereco->FrRegional->FrCidades->GetValor_Texto(), "Rio de Janeiro");
    }

    // The CT-e of this file in the list.
    static int linhaDoCTe(QTableView* g) { return LinhaCom(g, "Produto predominante", "Telhas esmaltadas"); }

    // ---- the steps
    void cteCalculado();
    void cteVisualizado();
    void contaDeEmail();
    void ctePorEmail();
    void cartaDigitada();
    void fotoDaEntrega();
    void cteCancelado();
};

// Typed and saved at 2.350,00 (12 % ICMS: 282,00), opened again with
// "Editar" and changed to 2.800,00: with "Cálculo automático" ticked the
// base and the ICMS follow at once (336,00), and the CT-e is emitted with
// them. The mistyped NF-e keys never enter it.
void DiaDeTrabalhoCTe::cteCalculado()
{
    PRECISA(cadastros);
    etapa("cteCalculado", [this] {
        const size_t desde = marca();
        const size_t pedidos = S().autoridade->recebidas().size();
        autoridadeAutorizaTudo();
        const fs::path csv = S().home.path() / "Recebidos" / "notas da ceramica.csv";
        fs::create_directories(csv.parent_path());
        trandor::test::writeFile(csv, std::string(kNFeDoArquivo) + ";20/12/2026\r\n" + kNFeDoArquivoErrada +
                                          ";20/12/2026\r\n");
        const bool primeiro = valor("SELECT COUNT(*) FROM CONHECIMENTO_NUM") == "0";
        S().roteiro.quando("TfForListCTe", [this, desde, primeiro, csv](QDialog& lista) {
            if (primeiro)
                S().roteiro.quando("TfForEditCTeConfigNum", [](QDialog& d) { Clica(Botao(d, "Finalizar")); });
            S().roteiro.quando("TfForEditCTe", [this, desde, csv](QDialog& e) {
                Procura(Campo<TfFrEditCombo>(*Campo<QWidget>(e, "FrCteRemetente"), "FrClientes"), "Cerâmica Campinas Ltda");
                Procura(Campo<TfFrEditCombo>(*Campo<QWidget>(e, "FrCteDestinatario"), "FrClientes"),
                        "Distribuidora Carioca S.A.");
                confereEnderecos(e);
                Procura(Campo<TfFrEditCombo>(e, "FrCfop"), "6353");
                Digita(Campo<QLineEdit>(e, "edProdPredom"), "Telhas esmaltadas");
                Digita(Campo<QWidget>(e, "edValCarga"), "21000,00");
                Digita(Campo<QWidget>(e, "edPesoCarga"), "2500,00");
                IncluiDetalhe(Campo<QWidget>(e, "FrListQuantCarga"), [](QDialog& q) {
                    Escolhe(Campo<TfFrComboDataset>(q, "FrUnidade")->cbDataSet, "KG");
                    Digita(Campo<QLineEdit>(q, "edTipMedida"), "PESO BRUTO");
                    Digita(Campo<QWidget>(q, "edQuantidade"), "2500,00");
                });
                // The NF-e typed with its last digit wrong: refused, saying why; typed again right.
                S().roteiro.quando("TfForEditCadastro", [this](QDialog& n) {
                    const size_t antes = marca();
                    Digita(Campo<QLineEdit>(n, "edChaveAcesso"), kNFeDigitadaErrada);
                    Clica(Botao(n, "Gravar"));
                    EXPECT_TRUE(n.isVisible()) << "a chave errada foi aceita";
                    EXPECT_TRUE(viu("Chave de Acesso: o dígito verificador da chave de acesso não confere: o último "
                                    "dígito seria 0, não 1.",
                                    antes))
                        << mensagensDesde(antes);
                    Digita(Campo<QLineEdit>(n, "edChaveAcesso"), kNFeDigitada);
                    Clica(Botao(n, "Gravar"));
                });
                Clica(Botao(Campo<QWidget>(e, "FrNfe"), "Incluir"));
                EXPECT_EQ(Linhas(Grade(e, "FrNfe")), 1);
                // The shipper's file: its good line taken, the mistyped one refused and named.
                S().roteiro.quando("TfForEditCTeInfDocNFeCSV", [this, csv](QDialog& d) {
                    const size_t antes = marca();
                    Digita(Campo<QLineEdit>(d, "Ed_CaminhoArqCSV"), QString::fromStdString(csv.string()));
                    Clica(Botao(d, "Importar"));
                    EXPECT_TRUE(viu("Importação concluida: 1 registro gravado.\r1 linha recusada:\rLinha 2: o dígito "
                                    "verificador da chave de acesso não confere: o último dígito seria 8, não 9 (" +
                                        std::string(kNFeDoArquivoErrada) + ")",
                                    antes))
                        << mensagensDesde(antes);
                    Clica(Botao(d, "Sair"));
                });
                Clica(Botao(Campo<QWidget>(e, "FrNfe"), "Importação CSV"));
                EXPECT_EQ(Linhas(Grade(e, "FrNfe")), 2);
                // The value and the tax situation: 12 % between SP and RJ.
                Digita(Campo<QWidget>(e, "edValTotPrestServ"), "2350,00");
                Escolhe(Campo<TfFrComboDataset>(e, "FrSitTributaria")->cbDataSet, "00");
                Espera();
                EXPECT_EQ(Texto(e, "edValBasCalcIcms"), "2350,00");
                EXPECT_EQ(Texto(e, "edPercAliqIcms"), "12,00");
                EXPECT_EQ(Texto(e, "edValIcms"), "282,00");
                EXPECT_EQ(Campo<TfFrComboDataset>(e, "FrFormaPag")->GetValor_Texto(), "A pagar");
                responde("Deseja emitir o CT-e?", mrNo);
                Clica(Botao(e, "Gravar"));
                EXPECT_FALSE(e.isVisible()) << mensagensDesde(desde);
            });
            Clica(Botao(lista, "Incluir"));
            QTableView* g = Grade(lista);
            const int l = linhaDoCTe(g);
            ASSERT_GE(l, 0) << "o CT-e gravado não está na lista; " << mensagensDesde(desde);
            EXPECT_EQ(Celula(g, l, "Valor do ICMS"), "282,00");

            // Opened again: the addresses as registered; the value changed, the tax follows.
            ClicaLinha(g, l);
            S().roteiro.quando("TfForEditCTe", [this](QDialog& e) {
                confereEnderecos(e);
                EXPECT_EQ(Texto(e, "edValIcms"), "282,00");
                Digita(Campo<QWidget>(e, "edValTotPrestServ"), "2800,00");
                EXPECT_EQ(Texto(e, "edValReceb"), "2800,00");
                EXPECT_EQ(Texto(e, "edValBasCalcIcms"), "2800,00");
                EXPECT_EQ(Texto(e, "edValIcms"), "336,00");
                captura(e, "cte_valor_mudado");
                respondeEmissao();
                responde("Deseja emitir o CT-e?", mrYes);
                Emite();
                Clica(Botao(e, "Gravar"));
            });
            Clica(Botao(lista, "Editar"));
            const int emitido = linhaDoCTe(g);
            ASSERT_GE(emitido, 0);
            EXPECT_EQ(Celula(g, emitido, "Status"), "A") << mensagensDesde(desde);
            EXPECT_EQ(Celula(g, emitido, "Valor do ICMS"), "336,00");
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTe");
        const auto cte = linhas("SELECT C.CONHECIMENTO_ID, N.CHAVE_ACESSO, N.C_STATUS, C.VAL_BASE_CALC_ICMS, C.VAL_ICMS "
                                "FROM CONHECIMENTO C JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_ID = C.CONHECIMENTO_ID "
                                "WHERE C.PROD_PRED = 'Telhas esmaltadas'");
        ASSERT_EQ(cte.size(), 1u) << mensagensDesde(desde);
        EXPECT_EQ(cte[0].at("C_STATUS"), "A");
        EXPECT_EQ(cte[0].at("VAL_BASE_CALC_ICMS"), "2800");
        EXPECT_EQ(cte[0].at("VAL_ICMS"), "336");
        S().ids["cteCalculado"] = std::stoi(cte[0].at("CONHECIMENTO_ID"));
        S().textos["chaveCalculado"] = cte[0].at("CHAVE_ACESSO");
        // What the authority received: the tax of the value sent, the two good keys only.
        const auto enviados = EnviadosA("/cte/CTeRecepcaoSinc_4.00", pedidos);
        ASSERT_EQ(enviados.size(), 1u) << mensagensDesde(desde);
        const std::string& xml = enviados[0];
        EXPECT_NE(xml.find("<vTPrest>2800.00</vTPrest>"), std::string::npos);
        EXPECT_NE(xml.find("<ICMS00><CST>00</CST><vBC>2800.00</vBC><pICMS>12.00</pICMS><vICMS>336.00</vICMS></ICMS00>"),
                  std::string::npos)
            << xml.substr(xml.find("<imp>"), 200);
        EXPECT_NE(xml.find(std::string("<chave>") + kNFeDigitada + "</chave>"), std::string::npos);
        EXPECT_NE(xml.find(std::string("<chave>") + kNFeDoArquivo + "</chave>"), std::string::npos);
        for (const char* errada : {kNFeDigitadaErrada, kNFeDoArquivoErrada})
            EXPECT_EQ(xml.find(errada), std::string::npos) << errada;
    });
}

// The emitted CT-e opened with "Visualizar" shows what it holds, its
// parties' addresses too.
void DiaDeTrabalhoCTe::cteVisualizado()
{
    PRECISA(cteCalculado);
    etapa("cteVisualizado", [this] {
        S().roteiro.quando("TfForListCTe", [this](QDialog& lista) {
            QTableView* g = Grade(lista);
            ClicaLinha(g, linhaDoCTe(g));
            S().roteiro.quando("TfForEditCTe", [this](QDialog& e) {
                confereEnderecos(e);
                EXPECT_EQ(Texto(e, "edValIcms"), "336,00");
                captura(e, "cte_visualizado");
                Clica(Botao(e, "Sair"));
            });
            Clica(Botao(lista, "Visualizar"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTe");
    });
}

// The company's mail account typed in "Conta de Email" (the messages are
// looked at in the composer and not sent).
void DiaDeTrabalhoCTe::contaDeEmail()
{
    PRECISA(empresa);
    etapa("contaDeEmail", [this] {
        S().roteiro.quando("TfForEditConfigEmail", [](QDialog& c) {
            Digita(Campo<QLineEdit>(c, "edUser"), "expedicao@serraazul.com.br");
            Digita(Campo<QLineEdit>(c, "edHostSmtp"), "127.0.0.1");
            Digita(Campo<QWidget>(c, "edPortaServSmtp"), "2525");
            Clica(Botao(c, "Gravar"));
        });
        comando("ActConfigEmail");
        EXPECT_EQ(valor("SELECT SMTP_HOST FROM EMPRESAS_CONFIG WHERE EMPRESAS_ID = " + std::to_string(EmpresaId)),
                  "127.0.0.1");
    });
}

// The e-mail of the CT-e: its DACTE says the payment form it was entered
// with ("A pagar"), as the screen's print does.
void DiaDeTrabalhoCTe::ctePorEmail()
{
    PRECISA(cteCalculado);
    PRECISA(contaDeEmail);
    etapa("ctePorEmail", [this] {
        const size_t desde = marca();
        std::string dacte;
        S().roteiro.quando("TfForListCTe", [this, &dacte](QDialog& lista) {
            QTableView* g = Grade(lista);
            ClicaLinha(g, linhaDoCTe(g));
            S().roteiro.quando("Envio de E-mail", [&dacte](QDialog& m) {
                auto* anexos = m.findChild<QListWidget*>();
                ASSERT_NE(anexos, nullptr);
                for (int i = 0; i < anexos->count(); ++i)
                    if (anexos->item(i)->text().endsWith(".pdf"))
                        dacte = trandor::test::pdfText(anexos->item(i)->text().toStdString());
                m.reject();
            });
            Clica(Botao(lista, "Email"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTe");
        ASSERT_FALSE(dacte.empty()) << "o e-mail não levou o DACTE; " << mensagensDesde(desde);
        EXPECT_NE(dacte.find("A Pagar"), std::string::npos) << dacte.substr(0, 1500);
    });
}

// A correction line whose field is typed into the field box and confirmed
// with Enter: the field is taken, and the letter's grid shows what the line
// changes. The letter is left without saving.
void DiaDeTrabalhoCTe::cartaDigitada()
{
    PRECISA(cteCalculado);
    etapa("cartaDigitada", [this] {
        const QString chave = QString::fromStdString(S().textos["chaveCalculado"]);
        S().roteiro.quando("TfForListCTe_Carta_Correcao", [this, chave](QDialog& lista) {
            S().roteiro.quando("TfForEditCTe_CartaCorrecao", [this, chave](QDialog& e) {
                Digita(Campo<QLineEdit>(e, "edChave"), chave);
                S().roteiro.quando("TfForEditCTe_CartaCorrecao_Det", [](QDialog& d) {
                    QLineEdit* campo = Campo<TfFrComboDataset>(d, "Fr_CampoID")->cbDataSet->lineEdit();
                    Clica(campo);
                    Teclas(campo, "natop");
                    QTest::keyClick(campo, Qt::Key_Return);
                    Espera();
                    EXPECT_EQ(Campo<TfFrComboDataset>(d, "Fr_CampoID")->GetValor_Texto(), "natOp");
                    Digita(Campo<QLineEdit>(d, "Ed_Valor"), "PRESTACAO DE SERVICO DE TRANSPORTE");
                    Clica(Botao(d, "Gravar"));
                    EXPECT_FALSE(d.isVisible()) << "a linha não foi gravada";
                });
                Clica(Botao(Campo<QWidget>(e, "FrListCTe_Carta_Correcao_Det"), "Incluir"));
                QTableView* linhas = Grade(e, "FrListCTe_Carta_Correcao_Det");
                ASSERT_EQ(Linhas(linhas), 1);
                EXPECT_EQ(Celula(linhas, 0, "Descrição"), "Natureza da Operação");
                EXPECT_EQ(Celula(linhas, 0, "Grupo Alterado"), "ide");
                EXPECT_EQ(Celula(linhas, 0, "Campo Alterado"), "natOp");
                EXPECT_EQ(Celula(linhas, 0, "Valor Alterado"), "PRESTACAO DE SERVICO DE TRANSPORTE");
                captura(e, "carta_linha_digitada");
                responde("Deseja salvar as alterações?", mrNo);
                Clica(Botao(e, "Sair"));
            });
            Clica(Botao(lista, "Incluir"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTe_Carta_Correcao");
    });
}

// The delivery photo of a phone, a JPEG, chosen in the picture dialog (it
// offers the kinds the program reads) and shown whole in its proportions.
// The proof is left without saving.
void DiaDeTrabalhoCTe::fotoDaEntrega()
{
    PRECISA(cteCalculado);
    etapa("fotoDaEntrega", [this] {
        const fs::path foto = S().home.path() / "Fotos" / "entrega do celular.jpg";
        fs::create_directories(foto.parent_path());
        QImage retrato(60, 160, QImage::Format_RGB32);   // taken upright
        retrato.fill(QColor(30, 140, 60));
        ASSERT_TRUE(retrato.save(QString::fromStdString(foto.string()), "JPG"));
        S().roteiro.quando("TfForListCTe_Comp_Entrega", [this, foto](QDialog& lista) {
            S().roteiro.quando("TfForEditCTe_Comp_Entrega", [this, foto](QDialog& e) {
                S().roteiro.quando("QFileDialog", [foto](QDialog& d) {
                    auto* fd = qobject_cast<QFileDialog*>(&d);
                    ASSERT_NE(fd, nullptr);
                    EXPECT_TRUE(fd->nameFilters().first().contains("*.jpg")) << fd->nameFilters().join(";").toStdString();
                    EscolheNoDialogo(d, foto);
                });
                auto* fr = Campo<TfFrLogotipo>(e, "FrLogotipo");
                Clica(fr->BtProcuraImagem);
                ASSERT_TRUE(fr->Logo->TemImagem()) << "a foto JPEG não foi aberta";
                EXPECT_EQ(fr->Logo->pixmap().size(), QSize(60, 160));
                // Upright in a wide frame: the sides stay clear, the photo in the middle.
                Espera();
                const QImage tela = fr->Logo->grab().toImage();
                const QColor meio = tela.pixelColor(tela.width() / 2, tela.height() / 2);
                const QColor lado = tela.pixelColor(2, tela.height() / 2);
                EXPECT_GT(meio.green(), 100);
                EXPECT_LT(meio.red(), 90);
                EXPECT_FALSE(lado.green() > 100 && lado.red() < 90) << "a foto foi esticada até a borda";
                captura(e, "comprovante_foto_jpeg");
                responde("Deseja salvar as alterações?", mrNo);
                Clica(Botao(e, "Sair"));
            });
            Clica(Botao(lista, "Incluir"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTe_Comp_Entrega");
    });
}

// Cancelled: one file for the event in the company's folder; the DACTE
// exported and e-mailed afterwards shows the cancellation's protocol under
// its title and the cancelled mark with the homologation one.
void DiaDeTrabalhoCTe::cteCancelado()
{
    PRECISA(cteCalculado);
    PRECISA(contaDeEmail);
    etapa("cteCancelado", [this] {
        const size_t desde = marca();
        const std::string chave = S().textos["chaveCalculado"];
        std::string dacteEmail;
        S().roteiro.quando("TfForListCTe", [this, &dacteEmail](QDialog& lista) {
            QTableView* g = Grade(lista);
            ClicaLinha(g, linhaDoCTe(g));
            S().roteiro.quando("TfForEditCancelamento", [](QDialog& c) {
                Clica(Campo<QPlainTextEdit>(c, "memoMotivo"));
                Teclas(Campo<QPlainTextEdit>(c, "memoMotivo"), "Valor da prestação digitado errado");
                Clica(Botao(c, "Cancelar"));
            });
            S().roteiro.quando("Conhecimento de Transporte Eletrônico - Evento", [](QDialog& previa) { previa.reject(); });
            Clica(Botao(lista, "Cancelar"));
            const int l = linhaDoCTe(g);
            ASSERT_GE(l, 0);
            EXPECT_EQ(Celula(g, l, "Status"), "C");
            ClicaLinha(g, l);
            responde("Exportação concluída. Deseja abrir a pasta?", mrNo);
            Clica(Botao(lista, "Exportar XML do CT-e"));
            S().roteiro.quando("Envio de E-mail", [&dacteEmail](QDialog& m) {
                auto* anexos = m.findChild<QListWidget*>();
                ASSERT_NE(anexos, nullptr);
                for (int i = 0; i < anexos->count(); ++i)
                    if (anexos->item(i)->text().endsWith("-cte.pdf"))
                        dacteEmail = trandor::test::pdfText(anexos->item(i)->text().toStdString());
                m.reject();
            });
            Clica(Botao(lista, "Email"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTe");
        EXPECT_TRUE(viu("Evento de Cancelamento registrado com sucesso", desde)) << mensagensDesde(desde);
        const std::string id = std::to_string(S().ids["cteCalculado"]);
        auto protocolo = [&](const char* letra) {
            return valor("SELECT X.PROTOCOLO FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_NUM_ID = "
                         "X.CONHECIMENTO_NUM_ID WHERE N.CONHECIMENTO_ID = " + id + " AND X.C_STATUS_XML = '" + letra + "'");
        };
        const std::string autorizacao = protocolo("A"), cancelamento = protocolo("C");
        ASSERT_FALSE(cancelamento.empty()) << mensagensDesde(desde);
        ASSERT_NE(cancelamento, autorizacao);
        // One file for the cancellation, under the event's identifier.
        const auto eventos = ArquivosCom(S().home.path() / "XML", "110111" + chave);
        ASSERT_EQ(eventos.size(), 1u) << ::testing::PrintToString(eventos);
        EXPECT_EQ(eventos[0].filename().string(), "110111" + chave + "001-procEventoCTe.xml");
        EXPECT_EQ(valor("SELECT X.ARQ_NOME FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_NUM_ID = "
                        "X.CONHECIMENTO_NUM_ID WHERE N.CONHECIMENTO_ID = " + id + " AND X.C_STATUS_XML = 'C'"),
                  eventos[0].filename().string());
        // The DACTE printed again (exported and e-mailed).
        const fs::path pdf = S().exportacoes / "Conhecimentos" / "PDF" / (chave + "-cte.pdf");
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        for (const std::string& texto : {trandor::test::pdfText(pdf), dacteEmail}) {
            ASSERT_FALSE(texto.empty());
            const auto titulo = texto.find("PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO");
            ASSERT_NE(titulo, std::string::npos) << texto.substr(0, 1500);
            EXPECT_NE(texto.find(cancelamento, titulo), std::string::npos) << "o protocolo do cancelamento";
            EXPECT_EQ(texto.find(autorizacao), std::string::npos) << "o protocolo da autorização sob o do cancelamento";
            EXPECT_NE(texto.find("CT-e Cancelado"), std::string::npos);
            EXPECT_NE(texto.find("HOMOLOGAÇÃO"), std::string::npos);
            EXPECT_NE(texto.find("A Pagar"), std::string::npos);
        }
    });
}

TEST_F(DiaDeTrabalhoCTe, ValorMudadoLevaOICMSEChavesErradasNaoEntram) { cteCalculado(); }
TEST_F(DiaDeTrabalhoCTe, VisualizadoMostraOsEnderecosDasPartes) { cteVisualizado(); }
TEST_F(DiaDeTrabalhoCTe, EmailLevaAFormaDePagamentoDigitada) { ctePorEmail(); }
TEST_F(DiaDeTrabalhoCTe, CampoDaCartaDigitadoComEnter) { cartaDigitada(); }
TEST_F(DiaDeTrabalhoCTe, FotoJPEGDaEntregaEmSuasProporcoes) { fotoDaEntrega(); }
TEST_F(DiaDeTrabalhoCTe, CanceladoReimpressoComOProtocoloDoCancelamento) { cteCancelado(); }

// The MDF-e's events (its closing) are kept once each, as the CT-e's.
TEST_F(DiaDeTrabalhoCTe, EventosDoMDFeUmArquivoCada)
{
    PRECISA(mdfe);
    std::map<std::string, int> porEvento;
    for (const auto& a : ArquivosCom(S().home.path() / "XML", "-procEventoMDFe.xml")) {
        const std::string nome = a.filename().string();
        ++porEvento[nome.substr(0, 6 + 44)];   // type and key
    }
    ASSERT_FALSE(porEvento.empty()) << "nenhum evento do MDF-e guardado";
    for (const auto& [evento, n] : porEvento)
        EXPECT_EQ(n, 1) << evento;
}

} // namespace trandor::client::teste
