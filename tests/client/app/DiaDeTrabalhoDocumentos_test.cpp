// The clerk's day, the other documents: a CT-e OS of a chartered passenger
// trip typed in its edit screen and emitted at the stub authority, and the
// two events of the first CT-e: a correction letter and a proof of
// delivery with its picture, each typed, sent, registered and printed,
// checked against what the lists show, what the authority received and
// what the server and the company's folders keep.
#include "tests/client/app/DiaDeTrabalho.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <regex>

#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uFrLogotipo.h"
#include "client/shell/uGlobais.h"
#include "common/Base64.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/Gzip.h"

namespace trandor::client::teste {

namespace fs = std::filesystem;

namespace {

std::string Entre(const std::string& texto, const std::string& de, const std::string& ate)
{
    const size_t i = texto.find(de);
    if (i == std::string::npos)
        return {};
    const size_t f = texto.find(ate, i + de.size());
    return f == std::string::npos ? std::string() : texto.substr(i + de.size(), f - i - de.size());
}

// Every file under the folder whose name ends with `fim`.
std::vector<fs::path> Arquivos(const fs::path& pasta, const std::string& fim)
{
    std::vector<fs::path> r;
    std::error_code ec;
    if (!fs::is_directory(pasta, ec))
        return r;
    for (const auto& e : fs::recursive_directory_iterator(pasta))
        if (e.is_regular_file() && e.path().filename().string().ends_with(fim))
            r.push_back(e.path());
    return r;
}

// The event's print the program shows after the registration, closed.
void FechaImpressaoDoEvento()
{
    SessaoDoDia().roteiro.quando("Conhecimento de Transporte Eletrônico - Evento",
                                 [](QDialog& previa) { previa.reject(); });
}

} // namespace

// ---------------------------------------------------------------- the CT-e OS

// A chartered trip of the sender's staff from São Paulo to Rio de Janeiro,
// typed tab by tab with its insurance and emitted from the save. The
// company has no charter authorisation (TAF) yet, which a CT-e OS must
// carry: the program itself refuses it, nothing reaches the authority and
// nothing goes to the folder of authorised documents. With the TAF typed in
// the company, "Emitir" of the list sends it: the list shows it authorised
// with number 1, the server keeps the rows typed and the authorised XML,
// and the folder of authorised documents holds only authorised ones.
void DiaDeTrabalho::cteOS()
{
    PRECISA(cadastros);
    etapa("cteOS", [this] {
        const size_t desde = marca();
        const size_t pedidos = S().autoridade->recebidas().size();
        const fs::path autorizados = S().home.path() / "XML" / "Conhecimentos";
        // Only documents with their authorisation in the folder of authorised documents.
        auto soAutorizados = [&autorizados] {
            for (const auto& a : Arquivos(autorizados, ".xml"))
                EXPECT_NE(trandor::test::readFile(a).find("<cStat>100</cStat>"), std::string::npos)
                    << a << " não é um documento autorizado";
        };
        const std::string total = std::to_string(Arquivos(autorizados, ".xml").size());
        int numero = -1;
        // The emission dialog, the answers, the DACTE OS the program shows.
        auto emite = [this, &numero] {
            respondeEmissao();
            S().roteiro.quando("TfForEditEmissao", [&numero](QDialog& d) {
                numero = Campo<QSpinBox>(d, "edNum")->value();
                Clica(Botao(d, "Emitir"));
            });
        };
        S().roteiro.quando("TfForListCTeOS", [this, desde, &emite](QDialog& lista) {
            S().roteiro.quando("Configuração Numeração CT-e OS", [](QDialog& d) { Clica(Botao(d, "Finalizar")); });
            S().roteiro.quando("TfForEditCTeOS", [this, &emite](QDialog& e) {
                // Dados Gerais
                Procura(Campo<TfFrEditCombo>(e, "Fr_Tomador"), "Cerâmica Campinas Ltda");
                Procura(Campo<TfFrEditCombo>(e, "Fr_Motoristas"), "José da Silva");
                Procura(Campo<TfFrEditCombo>(e, "Fr_Natop"), "6353");
                Procura(Campo<TfFrEditCombo>(e, "Fr_VeiculosAssoc"), "Cavalo mecânico Volvo FH");
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_TipoServico")->cbDataSet, "Transporte de Pessoas");
                Digita(Campo<QLineEdit>(e, "Ed_Desc_Carga"), "Excursão de funcionários");
                Digita(Campo<QWidget>(e, "Ed_QuantCarga"), "42");
                EXPECT_EQ(Campo<TfFrComboDataset>(e, "Fr_TipoFretamento")->GetValor_Texto(), "Eventual");
                Digita(Campo<QWidget>(e, "EdDataFretamento"), "22/12/2026");
                Digita(Campo<QWidget>(e, "EdHoraFretamento"), "07:30:00");
                EXPECT_EQ(Campo<QAbstractSpinBox>(e, "EdDataFretamento")->text(), "22/12/2026");
                EXPECT_EQ(Campo<QAbstractSpinBox>(e, "EdHoraFretamento")->text(), "07:30:00");
                EXPECT_EQ(Campo<TfFrComboDataset>(e, "Fr_UFOrigem")->GetValor_Texto(), "SP");
                Procura(Campo<TfFrEditCombo>(e, "Fr_CidadeOrigem"), "São Paulo");
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_UFDestino")->cbDataSet, "RJ");
                Procura(Campo<TfFrEditCombo>(e, "Fr_CidadeDestino"), "Rio de Janeiro");
                // Impostos e Serviços: the total carried to the receivable and the base, the ICMS on entering it.
                Digita(Campo<QWidget>(e, "EdValPrestServ"), "1500,00");
                EXPECT_EQ(Campo<QAbstractSpinBox>(e, "EdValReceber")->text(), "1500,00");
                EXPECT_EQ(Campo<QAbstractSpinBox>(e, "EdValBasCalc")->text(), "1500,00");
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_ST")->cbDataSet, "00");
                Digita(Campo<QWidget>(e, "EdPercAliqICMS"), "12,00");
                Clica(Campo<QWidget>(e, "EdValICMS"));
                EXPECT_EQ(Campo<QAbstractSpinBox>(e, "EdValICMS")->text(), "180,00");
                // Outras Informações: the insurance, its responsible chosen.
                IncluiDetalhe(Campo<QWidget>(e, "Fr_CTeOS_Seguro"), [](QDialog& s) {
                    Escolhe(Campo<TfFrComboDataset>(s, "Fr_RespSeguro")->cbDataSet, "Emitente do CT-e");
                    Digita(Campo<QLineEdit>(s, "edNomeSeguradora"), "Seguradora Estrada Segura");
                    Digita(Campo<QLineEdit>(s, "edNumApolice"), "APL-2024-77");
                });
                EXPECT_EQ(Linhas(Grade(e, "Fr_CTeOS_Seguro")), 1);
                captura(e, "cteos_antes_gravar");
                responde("Deseja emitir o CT-e OS agora?", mrYes);
                emite();
                Clica(Botao(e, "Gravar"));
            });
            Clica(Botao(lista, "Incluir"));
            QTableView* g = Grade(lista);
            ASSERT_EQ(Linhas(g), 1) << mensagensDesde(desde);
            // Not emitted: no number, no status.
            EXPECT_EQ(Celula(g, 0, "Código Status do CTE"), "");
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTeOS");
        EXPECT_EQ(numero, 1);
        EXPECT_TRUE(viu("Falha na emissão. CT-e OS não emitido.", desde)) << mensagensDesde(desde);
        // Refused by the program's own check of the document, before anything is sent.
        EXPECT_TRUE(viu("Falha ao transmitir XML para a SEFAZ.", desde)) << mensagensDesde(desde);
        EXPECT_TRUE(EnviadosA("/cte/CTeRecepcaoOS_4.00", pedidos).empty());
        EXPECT_EQ(std::to_string(Arquivos(autorizados, ".xml").size()), total) << "o documento recusado foi guardado";
        soAutorizados();

        // The company's charter authorisation.
        S().roteiro.quando("TfForListCadastro", [](QDialog& lista) {
            QTableView* g = Grade(lista);
            ClicaLinha(g, LinhaCom(g, "Nome", "Transportes Serra Azul Ltda"));
            S().roteiro.quando("TfForEditCadastro", [](QDialog& e) {
                Digita(Campo<QLineEdit>(e, "EdTaf"), "123456789012");
                Clica(Botao(e, "Gravar"));
            });
            Clica(Botao(lista, "Editar"));
            Clica(Botao(lista, "Selecionar"));
        });
        comando("ActListEmpresas");
        ASSERT_EQ(valor("SELECT TAF_EMPRESA FROM EMPRESAS WHERE EMPRESAS_ID = " + std::to_string(EmpresaId)),
                  "123456789012")
            << mensagensDesde(desde);

        const size_t antes = marca();
        numero = -1;
        S().roteiro.quando("TfForListCTeOS", [this, antes, &emite](QDialog& lista) {
            QTableView* g = Grade(lista);
            ASSERT_EQ(Linhas(g), 1);
            ClicaLinha(g, 0);
            emite();
            S().roteiro.quando("Conhecimento de Transporte Eletrônico", [](QDialog& previa) {
                captura(previa, "dacte_os_previa");
                previa.reject();
            });
            Clica(Botao(lista, "Emitir"));
            ASSERT_EQ(Linhas(g), 1) << mensagensDesde(antes);
            captura(lista, "lista_cteos");
            EXPECT_EQ(Celula(g, 0, "Número"), "1");
            EXPECT_EQ(Celula(g, 0, "Código Status do CTE"), "A");
            EXPECT_EQ(Celula(g, 0, "Chave de Acesso").size(), 44);
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTeOS");
        EXPECT_EQ(numero, 1);
        EXPECT_TRUE(viu("CT-e OS emitido com sucesso!", antes)) << mensagensDesde(antes);
        EXPECT_FALSE(viu("Falha", antes)) << mensagensDesde(antes);
        const auto enviados = EnviadosA("/cte/CTeRecepcaoOS_4.00", pedidos);
        ASSERT_EQ(enviados.size(), 1u) << mensagensDesde(desde);
        const std::string& xml = enviados[0];
        EXPECT_NE(xml.find("<mod>67</mod>"), std::string::npos);
        EXPECT_NE(xml.find("<nCT>1</nCT>"), std::string::npos);
        EXPECT_NE(xml.find("<tpServ>6</tpServ>"), std::string::npos);
        EXPECT_NE(xml.find("<vTPrest>1500.00</vTPrest>"), std::string::npos);
        EXPECT_NE(xml.find("<pICMS>12.00</pICMS><vICMS>180.00</vICMS>"), std::string::npos)
            << Entre(xml, "<imp>", "</imp>");
        EXPECT_NE(xml.find("<respSeg>4</respSeg>"), std::string::npos) << Entre(xml, "<seg>", "</seg>");
        EXPECT_NE(xml.find("<dhViagem>2026-12-22T07:30:00"), std::string::npos) << Entre(xml, "<infFretamento>", "</infFretamento>");
        EXPECT_NE(xml.find("<rodoOS><TAF>123456789012</TAF><veic><placa>ABC1D23</placa>"), std::string::npos)
            << Entre(xml, "<rodoOS>", "</rodoOS>");
        // Nothing typed, no group.
        for (const char* vazio : {"<infPercurso>", "<ObsCont", "<ObsFisco", "<infDocRef>", "<NroRegEstadual>"})
            EXPECT_EQ(xml.find(vazio), std::string::npos) << vazio;

        const auto os = linhas("SELECT C.CONHECIMENTO_OS_ID, N.NUMERO, N.C_STATUS, N.CHAVE_ACESSO FROM CONHECIMENTO_OS C "
                               "JOIN CONHECIMENTO_NUM_OS N ON N.CONHECIMENTO_OS_ID = C.CONHECIMENTO_OS_ID");
        ASSERT_EQ(os.size(), 1u) << mensagensDesde(desde);
        EXPECT_EQ(os[0].at("NUMERO"), "1");
        EXPECT_EQ(os[0].at("C_STATUS"), "A");
        const std::string id = os[0].at("CONHECIMENTO_OS_ID");
        // Only the rows typed: one insurance, no blank value component nor duplicate.
        std::map<std::string, int> detalhes;
        for (const char* t : {"INFPERCURSO_OS", "COMP_VALPREST_OS", "DUPLICATA_OS", "INFDOC_OS", "SEGURO_OS",
                              "OBSERVCONT_OS", "OBSERVFISCO_OS"})
            detalhes[t] = std::stoi(valor(std::string("SELECT COUNT(*) FROM ") + t + " WHERE CONHECIMENTO_OS_ID = " + id));
        EXPECT_EQ(detalhes, (std::map<std::string, int>{{"INFPERCURSO_OS", 0}, {"COMP_VALPREST_OS", 0},
                                                        {"DUPLICATA_OS", 0}, {"INFDOC_OS", 0}, {"SEGURO_OS", 1},
                                                        {"OBSERVCONT_OS", 0}, {"OBSERVFISCO_OS", 0}}));
        const std::string autorizado =
            valor("SELECT X.ARQ_XML FROM CONHECIMENTO_XML_OS X JOIN CONHECIMENTO_NUM_OS N ON N.CONHECIMENTO_NUM_OS_ID = "
                  "X.CONHECIMENTO_NUM_OS_ID WHERE N.CONHECIMENTO_OS_ID = " + id + " AND X.C_STATUS_XML = 'A'");
        EXPECT_NE(autorizado.find("<cStat>100</cStat>"), std::string::npos) << autorizado.substr(0, 300);
        EXPECT_NE(autorizado.find(os[0].at("CHAVE_ACESSO")), std::string::npos);
        // The authorised CT-e OS in the folder of authorised documents, and nothing else there.
        EXPECT_EQ(Arquivos(autorizados, os[0].at("CHAVE_ACESSO") + "-cte.xml").size(), 1u);
        soAutorizados();
    });
}

// ---------------------------------------------------------------- the events of the first CT-e

// A correction letter of the first CT-e: its key typed, one field corrected
// (the general remarks), saved, sent from the list and printed; the letter
// is number 1 of its key, registered, and its event XML is on the server
// and in the company's events folder.
void DiaDeTrabalho::cartaCorrecao()
{
    PRECISA(cteDigitado);
    etapa("cartaCorrecao", [this] {
        const size_t desde = marca();
        const size_t pedidos = S().autoridade->recebidas().size();
        const QString chave = QString::fromStdString(S().textos["chave"]);
        ASSERT_EQ(chave.size(), 44);
        S().roteiro.quando("TfForListCTe_Carta_Correcao", [this, chave, desde](QDialog& lista) {
            S().roteiro.quando("TfForEditCTe_CartaCorrecao", [this, chave](QDialog& e) {
                Digita(Campo<QLineEdit>(e, "edChave"), chave);
                S().roteiro.quando("TfForEditCTe_CartaCorrecao_Det", [](QDialog& d) {
                    EXPECT_TRUE(Escolhe(Campo<TfFrComboDataset>(d, "Fr_CampoID")->cbDataSet, "xObs"));
                    Digita(Campo<QLineEdit>(d, "Ed_Valor"), "ENTREGA SOMENTE EM HORARIO COMERCIAL");
                    Clica(Botao(d, "Gravar"));
                });
                Clica(Botao(Campo<QWidget>(e, "FrListCTe_Carta_Correcao_Det"), "Incluir"));
                EXPECT_EQ(Linhas(Grade(e, "FrListCTe_Carta_Correcao_Det")), 1);
                captura(e, "carta_antes_gravar");
                Clica(Botao(e, "Gravar"));
            });
            Clica(Botao(lista, "Incluir"));
            QTableView* g = Grade(lista);
            ASSERT_EQ(Linhas(g), 1) << mensagensDesde(desde);
            EXPECT_EQ(Celula(g, 0, "Chave de Acesso"), chave);
            EXPECT_EQ(Celula(g, 0, "Número Evento"), "1");
            ClicaLinha(g, 0);
            responde("Deseja Transmitir o Evento de Carta de Correção CT-e para a SEFAZ?", mrYes);
            FechaImpressaoDoEvento();
            Clica(Botao(lista, "Emitir"));
            captura(lista, "lista_cartas");
            EXPECT_EQ(Celula(g, 0, "Número Evento"), "1");
            EXPECT_EQ(Celula(g, 0, "Status"), "Evento registrado e vinculado a CT-e");
            Espera(300);
            EXPECT_NE(Botao(lista, "Visualizar"), nullptr) << "uma carta registrada só se visualiza";
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTe_Carta_Correcao");
        EXPECT_TRUE(viu("Evento de Carta de Correção CT-e registrado com sucesso", desde)) << mensagensDesde(desde);
        const auto enviados = EnviadosA("/cte/RecepcaoEvento_4.00", pedidos);
        ASSERT_EQ(enviados.size(), 1u) << mensagensDesde(desde);
        const std::string& ev = enviados[0];
        EXPECT_NE(ev.find("<tpEvento>110110</tpEvento>"), std::string::npos);
        EXPECT_NE(ev.find("<chCTe>" + chave.toStdString() + "</chCTe>"), std::string::npos);
        EXPECT_NE(ev.find("<nSeqEvento>1</nSeqEvento>"), std::string::npos);
        EXPECT_NE(ev.find("<grupoAlterado>compl</grupoAlterado><campoAlterado>xObs</campoAlterado>"
                          "<valorAlterado>ENTREGA SOMENTE EM HORARIO COMERCIAL</valorAlterado>"),
                  std::string::npos)
            << Entre(ev, "<evCCeCTe>", "</evCCeCTe>");

        const auto carta = linhas("SELECT CARTA_CORR_CTE_ID, NUMERO, C_STATUS, CHAVE FROM CARTA_CORR_CTE");
        ASSERT_EQ(carta.size(), 1u);
        EXPECT_EQ(carta[0].at("NUMERO"), "1");
        EXPECT_EQ(carta[0].at("C_STATUS"), "E");
        EXPECT_EQ(carta[0].at("CHAVE"), chave.toStdString());
        const std::string id = carta[0].at("CARTA_CORR_CTE_ID");
        EXPECT_EQ(valor("SELECT VALOR_ALTERADO FROM CARTA_CORR_DET_CTE WHERE CARTA_CORR_CTE_ID = " + id),
                  "ENTREGA SOMENTE EM HORARIO COMERCIAL");
        const std::string xml = valor("SELECT ARQ_XML FROM CARTA_CORR_XML_CTE WHERE CARTA_CORR_CTE_ID = " + id);
        EXPECT_NE(xml.find("procEventoCTe"), std::string::npos) << xml.substr(0, 200);
        EXPECT_NE(xml.find("<cStat>135</cStat>"), std::string::npos);
        EXPECT_EQ(Arquivos(S().home.path() / "XML", "110110" + chave.toStdString() + "001-procEventoCTe.xml").size(), 1u);
    });
}

// A proof of delivery of the first CT-e: the CT-e picked from the CT-e list
// (its key and protocol come with it), the receiver, the place and the
// picture chosen from a file, saved and sent from the list; the authority
// gets the CT-e's NF-e and the picture's hash, the server keeps the proof
// registered with its picture and event XML.
void DiaDeTrabalho::comprovante()
{
    PRECISA(cteDigitado);
    etapa("comprovante", [this] {
        const size_t desde = marca();
        const size_t pedidos = S().autoridade->recebidas().size();
        const std::string chave = S().textos["chave"];
        const fs::path foto = S().home.path() / "Fotos" / "entrega.bmp";
        fs::create_directories(foto.parent_path());
        QImage imagem(64, 48, QImage::Format_RGB32);
        imagem.fill(QColor(40, 120, 200));
        ASSERT_TRUE(imagem.save(QString::fromStdString(foto.string()), "BMP"));
        const std::string protocolo = valor(
            "SELECT X.PROTOCOLO FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_NUM_ID = "
            "X.CONHECIMENTO_NUM_ID WHERE N.CONHECIMENTO_ID = " + std::to_string(S().ids["cte"]) + " AND X.C_STATUS_XML = 'A'");
        S().roteiro.quando("TfForListCTe_Comp_Entrega", [this, desde, chave, protocolo, foto](QDialog& lista) {
            S().roteiro.quando("TfForEditCTe_Comp_Entrega", [this, chave, protocolo, foto](QDialog& e) {
                S().roteiro.quando("TfForListCTe", [](QDialog& cte) {
                    QTableView* g = Grade(cte);
                    const int l = LinhaCom(g, "Número", "1");
                    ASSERT_GE(l, 0) << "o primeiro CT-e não está na lista";
                    ClicaLinha(g, l);
                    Clica(Botao(cte, "Selecionar"));
                });
                Clica(Campo<QWidget>(e, "BtProcuraDoc"));
                EXPECT_EQ(Campo<QLineEdit>(e, "Ed_Chave_Acesso")->text().toStdString(), chave);
                EXPECT_EQ(Campo<QLineEdit>(e, "Ed_Protocolo")->text().toStdString(), protocolo);
                Digita(Campo<QWidget>(e, "Ed_Data_Entrega"), "16/12/2026");
                Digita(Campo<QWidget>(e, "Ed_Hora_Entrega"), "14:30:05");
                Digita(Campo<QLineEdit>(e, "Ed_Num_Documento"), "12345678909");
                Digita(Campo<QLineEdit>(e, "Ed_Nome_Documento"), "Maria Souza");
                Digita(Campo<QWidget>(e, "Ed_Latitude"), "-22,906847");
                Digita(Campo<QWidget>(e, "Ed_Longitude"), "-43,172897");
                EXPECT_EQ(Campo<QAbstractSpinBox>(e, "Ed_Latitude")->text(), "-22,906847");
                EXPECT_EQ(Campo<QAbstractSpinBox>(e, "Ed_Hora_Entrega")->text(), "14:30:05");
                S().roteiro.quando("QFileDialog", [foto](QDialog& d) { EscolheNoDialogo(d, foto); });
                Clica(Campo<TfFrLogotipo>(e, "FrLogotipo")->BtProcuraImagem);
                captura(e, "comprovante_antes_gravar");
                Clica(Botao(e, "Gravar"));
            });
            Clica(Botao(lista, "Incluir"));
            QTableView* g = Grade(lista);
            ASSERT_EQ(Linhas(g), 1) << mensagensDesde(desde);
            EXPECT_EQ(Celula(g, 0, "Chave de Acesso").toStdString(), chave);
            ClicaLinha(g, 0);
            responde("Deseja Transmitir o Evento de Comprovante de Entrega CT-e para a SEFAZ?", mrYes);
            FechaImpressaoDoEvento();
            Clica(Botao(lista, "Emitir"));
            captura(lista, "lista_comprovantes");
            EXPECT_FALSE(Celula(g, 0, "Protocolo Evento").isEmpty());
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTe_Comp_Entrega");
        EXPECT_TRUE(viu("Dado gravado com sucesso", desde)) << mensagensDesde(desde);
        EXPECT_TRUE(viu("Evento de Comprovante de Entrega CT-e registrado com sucesso", desde)) << mensagensDesde(desde);
        const auto enviados = EnviadosA("/cte/RecepcaoEvento_4.00", pedidos);
        ASSERT_EQ(enviados.size(), 1u) << mensagensDesde(desde);
        const std::string& ev = enviados[0];
        EXPECT_NE(ev.find("<tpEvento>110180</tpEvento>"), std::string::npos);
        EXPECT_NE(ev.find("<chCTe>" + chave + "</chCTe>"), std::string::npos);
        EXPECT_NE(ev.find("<nProt>" + protocolo + "</nProt>"), std::string::npos) << Entre(ev, "<evCECTe>", "</evCECTe>");
        EXPECT_NE(ev.find("<dhEntrega>2026-12-16T14:30:05-03:00</dhEntrega>"), std::string::npos) << Entre(ev, "<evCECTe>", "</evCECTe>");
        EXPECT_NE(ev.find("<nDoc>12345678909</nDoc><xNome>Maria Souza</xNome>"), std::string::npos);
        EXPECT_NE(ev.find("<latitude>-22.906847</latitude><longitude>-43.172897</longitude>"), std::string::npos)
            << Entre(ev, "<evCECTe>", "</evCECTe>");
        EXPECT_EQ(Entre(ev, "<hashEntrega>", "</hashEntrega>").size(), 28u) << "SHA-1 em Base64";
        // The CT-e's own NF-e.
        EXPECT_NE(ev.find("<infEntrega><chNFe>35241211222333000181550010000123451123456788</chNFe></infEntrega>"),
                  std::string::npos)
            << Entre(ev, "<evCECTe>", "</evCECTe>");

        const auto p = linhas("SELECT COMP_ENTREGA_ID, C_STATUS, PROTOCOLO, PROTOCOLO_COMP_ENT, NOME_DOCUMENTO, "
                              "CASE WHEN IMG_ENTREGA IS NULL THEN 'N' ELSE 'S' END AS COM_IMAGEM FROM COMP_ENTREGA");
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].at("C_STATUS"), "E");
        EXPECT_EQ(p[0].at("PROTOCOLO"), protocolo);
        EXPECT_FALSE(p[0].at("PROTOCOLO_COMP_ENT").empty());
        EXPECT_EQ(p[0].at("NOME_DOCUMENTO"), "Maria Souza");
        EXPECT_EQ(p[0].at("COM_IMAGEM"), "S");
        EXPECT_NE(valor("SELECT ARQ_XML FROM COMP_ENTREGA_XML WHERE C_STATUS = 'E' AND COMP_ENTREGA_ID = " +
                        p[0].at("COMP_ENTREGA_ID"))
                      .find("procEventoCTe"),
                  std::string::npos);
        EXPECT_EQ(Arquivos(S().home.path() / "XML", "110180" + chave + "001-procEventoCTe.xml").size(), 1u);
    });
}

TEST_F(DiaDeTrabalho, CTeOSDigitadoNaTelaEEmitido) { cteOS(); }
TEST_F(DiaDeTrabalho, CartaDeCorrecaoDoPrimeiroCTeRegistrada) { cartaCorrecao(); }
TEST_F(DiaDeTrabalho, ComprovanteDeEntregaDoPrimeiroCTeComSuaFoto) { comprovante(); }

} // namespace trandor::client::teste
