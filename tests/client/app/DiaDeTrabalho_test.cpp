// The clerk's day through the real windows: registers, documents typed,
// emitted at the stub authority and printed, finance, freight and the
// backup, every step with keystrokes and clicks on what the screen shows,
// and each checked against what the screen shows and the server stored.
#include "tests/client/app/DiaDeTrabalho.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>

#include <filesystem>
#include <fstream>

#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uForRelPadrao.h"
#include "client/framework/uGridDBView.h"
#include "platform/report/Report.h"
#include "client/shell/uForLoginSistema.h"
#include "client/shell/uForPrincipal.h"
#include "client/shell/uGlobais.h"
#include "tests/client/shell/CapturaTelas.h"
#include "tests/platform/boleto/ExemplosRemessa.h"
#include "tests/support/Pdf.h"
#include "tests/client/app/NotaDoDia.h"
#include <QTest>

namespace trandor::client::teste {

namespace fs = std::filesystem;

namespace {

// An address typed in the address screen that "Incluir" of the list opens.
void Endereco(QDialog& d, const QString& cep, const QString& rua, const QString& numero, const QString& bairro,
              const QString& uf, const QString& cidade)
{
    // The kind of address is not on show for every owner, so it is chosen when the combo exists
    // and is visible. The pointer is tested before isVisible() for the screens without it.
    if (auto* tipo = Campo<TfFrComboDataset>(d, "FrTipoEndereco"); tipo && tipo->isVisible())
        Escolhe(tipo->cbDataSet, "Principal");
    Digita(Campo<QLineEdit>(d, "edCEP"), cep);
    Digita(Campo<QLineEdit>(d, "edLogradouro"), rua);
    Digita(Campo<QLineEdit>(d, "edNumero"), numero);
    Digita(Campo<QLineEdit>(d, "edBairro"), bairro);
    // Country, state and city are filled in this order, from the widest to the narrowest. Company,
    // clients, drivers and payer all get their address through this function, so a change here
    // touches every one of those steps.
    Procura(Campo<TfFrEditCombo>(d, "FrPaises"), "BRASIL");
    Escolhe(Campo<TfFrComboDataset>(d, "FrUnidadesFederais")->cbDataSet, uf);
    Procura(Campo<TfFrEditCombo>(d, "FrCidades"), cidade);
    CapturaTela(d, "endereco_antes_gravar");
    // Saving closes the address screen and gives control back to the click on "Incluir" in the
    // caller, which can then count the new row of its address list.
    Clica(Botao(d, "Gravar"));
}

} // namespace

// ---------------------------------------------------------------- the company

void DiaDeTrabalho::empresa()
{
    // The login comes before any other step. When it did not complete, FAIL() ends this method at
    // once, since none of the screens below can be opened without it.
    entra();
    if (!S().feitas.count("entra"))
        FAIL() << "o programa não entrou";
    etapa("empresa", [this] {
        Sessao& s = S();
        // The handler of the list is registered first and run by the command further down. Inside
        // it the handler of the editor is registered before "Incluir" is clicked, and so on
        // inward, so the script reads in the order the windows open.
        s.roteiro.quando("TfForListCadastro", [this](QDialog& lista) {
            S().roteiro.quando("TfForEditCadastro", [](QDialog& e) {
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_RegimeTributario")->cbDataSet, "Regime Normal");
                Digita(Campo<QLineEdit>(e, "edCNPJ"), "12345678000195");
                Digita(Campo<QLineEdit>(e, "edNome"), "Transportes Serra Azul Ltda");
                Digita(Campo<QLineEdit>(e, "edNomeFan"), "Serra Azul");
                // The address editor has the same class name as the company editor it opens from.
                // Its handler is therefore registered from inside the running one, just before the
                // click that opens it; registered earlier, it could be taken for the company's.
                S().roteiro.quando("TfForEditCadastro", [](QDialog& end) {
                    Endereco(end, "01310100", "Avenida Paulista", "1000", "Bela Vista", "SP", "São Paulo");
                });
                // The button is looked for inside the address frame and not in the whole dialog,
                // so that the "Incluir" found is the one of that list.
                Clica(Botao(Campo<QWidget>(e, "fFrListEnderecos"), "Incluir"));
                Digita(Campo<QLineEdit>(e, "edFone"), "1133334444");
                Digita(Campo<QLineEdit>(e, "edInscEst"), "110042490114");
                Digita(Campo<QLineEdit>(e, "edRNTRC"), "12345678");
                captura(e, "empresa_antes_gravar");
                Clica(Botao(e, "Gravar"));
            });
            Clica(Botao(lista, "Incluir"));
            // By now the editor has closed, as the click on "Incluir" has returned, and the grid
            // can be read for the saved row.
            QTableView* g = Grade(lista);
            const int linha = LinhaCom(g, "Nome", "Transportes Serra Azul Ltda");
            ASSERT_GE(linha, 0) << "a empresa gravada não está na lista";
            // The company's list takes the municipality from the address typed in the nested
            // screen, so this shows that the address was saved with the company.
            EXPECT_EQ(Celula(g, linha, "Município"), "São Paulo");
            ClicaLinha(g, linha);
            // Selecting the row is what makes the company the current one and sets EmpresaId,
            // checked just below. The later steps and their queries rely on it.
            Clica(Botao(lista, "Selecionar"));
        });
        comando("ActListEmpresas");
        // A fatal check, because the queries that follow are built with this id and would look for
        // company 0.
        ASSERT_GT(EmpresaId, 0) << mensagensDesde(0);
        EXPECT_EQ(valor("SELECT CNPJ FROM EMPRESAS WHERE EMPRESAS_ID = " + std::to_string(EmpresaId)),
                  "12345678000195");
        // Addresses of companies, clients and drivers share one table, and those of clients and
        // drivers may carry the company's id as well. The two IS NULL conditions leave the
        // company's own address.
        EXPECT_EQ(valor("SELECT CEP FROM ENDERECO WHERE CLIENTES_ID IS NULL AND MOTORISTAS_ID IS NULL AND EMPRESAS_ID = " +
                        std::to_string(EmpresaId)),
                  "01310100");
        EXPECT_EQ(valor("SELECT FONE FROM EMPRESAS WHERE EMPRESAS_ID = " + std::to_string(EmpresaId)), "1133334444");

        // The environment of the documents, the certificate, the export folder with its PDFs.
        s.roteiro.quando("TfForEditConfigCert", [](QDialog& c) {
            Digita(Campo<QLineEdit>(c, "edDir"), QString::fromStdString(S().exportacoes.string()));
            Clica(Campo<QCheckBox>(c, "cbExpPdf"));
            Escolhe(Campo<TfFrComboDataset>(c, "FrAmbiente")->cbDataSet, "Homologação");
            Escolhe(Campo<TfFrComboDataset>(c, "Fr_FormaEmissao")->cbDataSet, "1 - Normal");
            // The certificate picker opens on top of the configuration window, so its handler is
            // registered before the search button is clicked. The picker needs at least one row;
            // the ASSERT stops the click on row 0 of an empty grid.
            S().roteiro.quando("TfForSelecionaCertificado", [](QDialog& sel) {
                QTableView* g = sel.findChild<QTableView*>();
                ASSERT_GT(Linhas(g), 0) << "nenhum certificado na pasta";
                ClicaLinha(g, 0);
                Clica(Botao(sel, "Selecionar"));
            });
            Clica(Campo<QWidget>(c, "BtPesquisaCert"));
            // The name shown after the pick comes from the certificate, in capitals, and not from
            // the company as the clerk typed it.
            EXPECT_EQ(Campo<QLineEdit>(c, "edRazaoSocial")->text(), "TRANSPORTES SERRA AZUL LTDA");
            Clica(Botao(c, "Gravar"));
        });
        // The export folder is created before the window in which its path is typed and saved is
        // opened.
        fs::create_directories(s.exportacoes);
        comando("ActConfigCert");
        EXPECT_EQ(valor("SELECT I.CAPTION FROM EMPRESAS_CONFIG C JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = C.AMBIENTE_ID"
                        " WHERE C.EMPRESAS_ID = " + std::to_string(EmpresaId)),
                  "Homologação")
            << mensagensDesde(0);
        // Two columns are joined by a bar so that one query checks both: the box for the PDFs as
        // "S" and the folder exactly as typed. cteDigitado() later looks for its DACTE under this
        // folder.
        EXPECT_EQ(valor("SELECT EXPORTAR_PDF || '|' || LOCAL_EXPORTAXML FROM EMPRESAS_CONFIG WHERE EMPRESAS_ID = " +
                        std::to_string(EmpresaId)),
                  "S|" + s.exportacoes.string());
    });
}

// ---------------------------------------------------------------- registers

namespace {

// A party of the freight as the clerk would type it. The fields are text, including the numbers,
// because they go to the keyboard as they are and leading zeros have to stay.
struct Parte {
    QString cnpj, nome, fantasia, ie, fone;
    QString cep, rua, numero, bairro, uf, cidade;
};

// Types the part of a client's form that the sender and the recipient have in common. The address
// is left to the caller, because it has a window of its own.
void DigitaParte(QDialog& e, const Parte& p)
{
    Digita(Campo<QLineEdit>(e, "edCNPJ"), p.cnpj);
    Digita(Campo<QLineEdit>(e, "edNome"), p.nome);
    Digita(Campo<QLineEdit>(e, "edNomeFan"), p.fantasia);
    Digita(Campo<QLineEdit>(e, "edFone"), p.fone);
    Digita(Campo<QLineEdit>(e, "edInscEst"), p.ie);
}

} // namespace

// Opens the list of the command, "Incluir" for each record typed by
// `preenche` and saved with "Gravar", then `confere` on the list, "Sair".
void DiaDeTrabalho::cadastra(const std::string& acao, const std::vector<std::function<void(QDialog&)>>& preenche,
                             const std::function<void(QDialog&)>& confere)
{
    // The lambdas capture by reference, which works because comando() returns after the list has
    // been closed, while `preenche` and `confere` are still alive.
    S().roteiro.quando("TfForListCadastro", [&](QDialog& lista) {
        for (const auto& p : preenche) {
            // The editor's handler is registered anew for each record, right before the click on
            // "Incluir" that uses it.
            S().roteiro.quando("TfForEditCadastro", [&](QDialog& e) {
                const size_t antes = marca();
                p(e);
                // `preenche` may have closed the editor itself, so "Gravar" is clicked if it is
                // still open. Still open after that, the save was refused, and the messages since
                // `antes` are reported for this record alone.
                if (e.isVisible())
                    Clica(Botao(e, "Gravar"));
                if (e.isVisible())
                    ADD_FAILURE() << e.windowTitle().toStdString() << " não gravou: " << mensagensDesde(antes);
            });
            Clica(Botao(lista, "Incluir"));
        }
        // An empty function is allowed and means that there is nothing to check on the list.
        // Calling it without this test would throw std::bad_function_call.
        if (confere)
            confere(lista);
        Clica(Botao(lista, "Sair"));
    });
    comando(acao);
}

void DiaDeTrabalho::cadastros()
{
    PRECISA(empresa);
    etapa("cadastros", [this] {
        // The trade name also becomes the key under which the client's id is kept, and the full
        // names are what later steps type into their lookups. Changing one here means changing it
        // there.
        const std::vector<Parte> partes = {
            {"11222333000181", "Cerâmica Campinas Ltda", "Cerâmica Campinas", "244111227111", "1932321000",
             "13010111", "Rua Barão de Jaguara", "500", "Centro", "SP", "Campinas"},
            {"45789654000184", "Distribuidora Carioca S.A.", "Carioca", "77665544", "2125551234", "20040002",
             "Avenida Rio Branco", "45", "Centro", "RJ", "Rio de Janeiro"}};
        std::vector<std::function<void(QDialog&)>> clientes;
        for (const Parte& p : partes)
            clientes.push_back([p](QDialog& e) {
                DigitaParte(e, p);
                S().roteiro.quando("TfForEditCadastro", [p](QDialog& end) {
                    Endereco(end, p.cep, p.rua, p.numero, p.bairro, p.uf, p.cidade);
                });
                Clica(Botao(Campo<QWidget>(e, "fFrListEnderecos"), "Incluir"));
                // The address is in the list of the editor before the client itself has been
                // saved. The query on ENDERECO further down shows that it went to the server with
                // the client.
                EXPECT_EQ(Linhas(Grade(e, "fFrListEnderecos")), 1);
            });
        cadastra("ActListClientes", clientes, [](QDialog& lista) {
            QTableView* g = Grade(lista);
            for (const char* nome : {"Cerâmica Campinas Ltda", "Distribuidora Carioca S.A."})
                EXPECT_GE(LinhaCom(g, "Nome", QString::fromUtf8(nome)), 0) << nome << " não está na lista";
        });
        // The screen has shown the names; here the server's rows are checked, and their ids are
        // kept for the steps that come after. The ASSERT comes before std::stoi, which throws on
        // an empty string.
        for (const Parte& p : partes) {
            const std::string id = valor("SELECT CLIENTES_ID FROM CLIENTES WHERE CNPJ = '" + p.cnpj.toStdString() + "'");
            ASSERT_FALSE(id.empty()) << p.nome.toStdString() << " não foi gravado";
            S().ids["cliente:" + p.fantasia.toStdString()] = std::stoi(id);
            EXPECT_EQ(valor("SELECT FONE FROM CLIENTES WHERE CLIENTES_ID = " + id), p.fone.toStdString());
            EXPECT_EQ(valor("SELECT CEP FROM ENDERECO WHERE CLIENTES_ID = " + id), p.cep.toStdString());
        }

        // The vehicle, with its RENAVAM typed.
        cadastra("ActListVeiculosAssoc", {[](QDialog& e) {
                     // The description is how the vehicle is found later: the manifest, the pickup
                     // and the costs of the fleet all choose it by this text.
                     Digita(Campo<QWidget>(e, "memo_DescricaoVeic"), "Cavalo mecânico Volvo FH");
                     Digita(Campo<QLineEdit>(e, "edPlaca"), "ABC1D23");
                     Digita(Campo<QLineEdit>(e, "edRenavam"), "12345678901");
                     Digita(Campo<QWidget>(e, "EdMarca"), "Volvo");
                     Digita(Campo<QWidget>(e, "EdModelo"), "FH 540");
                     Escolhe(Campo<TfFrComboDataset>(e, "FrTipoProp")->cbDataSet, "Outros");
                     Escolhe(Campo<TfFrComboDataset>(e, "FrTipoPropVeic")->cbDataSet, "Próprio");
                     Escolhe(Campo<TfFrComboDataset>(e, "FrUfLicen")->cbDataSet, "SP");
                     Escolhe(Campo<TfFrComboDataset>(e, "FrTipoVeiculo")->cbDataSet, "Tração");
                     Escolhe(Campo<TfFrComboDataset>(e, "FrTipoRodado")->cbDataSet, "Cavalo Mecânico");
                     Escolhe(Campo<TfFrComboDataset>(e, "FrTipoCarroceria")->cbDataSet, "Fechada/Baú");
                     Escolhe(Campo<TfFrComboDataset>(e, "FrNum_Eixos")->cbDataSet, "5");
                     Digita(Campo<QWidget>(e, "edTaraKg"), "9000");
                     // The capacity of 30000 kg matters beyond this screen: romaneio() loads 900
                     // kg on this vehicle and expects the form to say that the load is within its
                     // limits.
                     Digita(Campo<QWidget>(e, "edCapacKg"), "30000");
                     Digita(Campo<QWidget>(e, "edCapacM3"), "90");
                 }},
                 [](QDialog& lista) {
                     QTableView* g = Grade(lista);
                     const int l = LinhaCom(g, "Placa", "ABC1D23");
                     ASSERT_GE(l, 0) << "o veículo não está na lista";
                     // An eleven-digit RENAVAM is checked in the list and again in the table. The
                     // value is larger than a 32-bit integer can hold, so a conversion to int on
                     // the way would show in either place.
                     EXPECT_EQ(Celula(g, l, "RENAVAM"), "12345678901");
                 });
        const std::string veiculo = valor("SELECT VEICULOSASSOC_ID FROM VEICULOSASSOC WHERE PLACA = 'ABC1D23'");
        ASSERT_FALSE(veiculo.empty()) << "o veículo não foi gravado";
        S().ids["veiculo"] = std::stoi(veiculo);
        EXPECT_EQ(valor("SELECT RENAVAM FROM VEICULOSASSOC WHERE VEICULOSASSOC_ID = " + veiculo), "12345678901");

        // The driver, with a phone and an address.
        cadastra("ActListMotoristas", {[](QDialog& e) {
                     Digita(Campo<QLineEdit>(e, "edCPF"), "12345678909");
                     Digita(Campo<QLineEdit>(e, "edNome"), "José da Silva");
                     Digita(Campo<QLineEdit>(e, "edFone1"), "11987654321");
                     Digita(Campo<QLineEdit>(e, "Ed_CNHNumero"), "01234567890");
                     Digita(Campo<QLineEdit>(e, "Ed_CNHCategoria"), "E");
                     // As with the company, the address editor shares its class name with the
                     // editor of the driver, so its handler is registered once the driver's is
                     // already running.
                     S().roteiro.quando("TfForEditCadastro", [](QDialog& end) {
                         Endereco(end, "02011000", "Rua Voluntários da Pátria", "900", "Santana", "SP", "São Paulo");
                     });
                     Clica(Botao(Campo<QWidget>(e, "fFrListEnderecos"), "Incluir"));
                 }},
                 [](QDialog& lista) { EXPECT_GE(LinhaCom(Grade(lista), "Nome", "José da Silva"), 0); });
        // The driver is looked up by CPF in MOTORISTAS. receber() registers a payer of the same
        // name and number in CLIENTES, a different table, so the two do not collide.
        const std::string motorista = valor("SELECT MOTORISTAS_ID FROM MOTORISTAS WHERE CPF = '12345678909'");
        ASSERT_FALSE(motorista.empty()) << "o motorista não foi gravado";
        S().ids["motorista"] = std::stoi(motorista);
        EXPECT_EQ(valor("SELECT FONE_1 FROM MOTORISTAS WHERE MOTORISTAS_ID = " + motorista), "11987654321");
    });
}

// ---------------------------------------------------------------- the CT-e

namespace {

// NF-e of the sender (CNPJ 11.222.333/0001-81) with their check digits.
const char* const kNFe1 = "35241211222333000181550010000123451123456788";
const char* const kNFe2 = "35241211222333000181550010000123461123456793";
const char* const kNFe3 = "35241211222333000181550010000123471123456707";

// The emission as the clerk answers it: the number shown, "Emitir", no
// preview before sending, the send confirmed, no e-mail; the DACTE the
// program shows after the authority's answer is looked at and closed.
void Emite(int* numero = nullptr)
{
    // Registers the answers and returns; nothing is emitted until the caller clicks "Gravar".
    // `numero` is written when the window opens, so it must point to something that still exists
    // then, as s_numero does. Null means that the caller does not want the number.
    SessaoDoDia().roteiro.quando("TfForEditEmissao", [numero](QDialog& d) {
        // The number is read before "Emitir" is clicked, while the emission window is still open.
        if (numero)
            *numero = Campo<QSpinBox>(d, "edNum")->value();
        Clica(Botao(d, "Emitir"));
    });
    // The preview is caught by its window title, not by a class name as the emission window is.
    // reject() closes it so that the program can carry on after the authority's answer.
    SessaoDoDia().roteiro.quando("Conhecimento de Transporte Eletrônico", [](QDialog& previa) {
        CapturaTela(previa, "dacte_previa");
        previa.reject();
    });
}

} // namespace

// The answers of the questions an emission asks.
void DiaDeTrabalho::respondeEmissao()
{
    // To be called before the save, as the questions come up while "Gravar" is being handled. The
    // question whether to emit at all is not here: each caller adds it, because its text names the
    // document.
    responde("Deseja Visualizar o", mrNo);
    responde("Deseja Transmitir o", mrYes);
    responde("Deseja Transmitir por Email?", mrNo);
}

void DiaDeTrabalho::cteDigitado()
{
    PRECISA(cadastros);
    // The first CT-e, on which the clone, the quick entry and the manifest are built. It leaves
    // behind ids["cte"] and textos["chave"], the id and the access key that they read.
    etapa("cteDigitado", [this] {
        Sessao& s = S();
        const size_t desde = marca();
        s.roteiro.quando("TfForListCTe", [this, desde](QDialog& lista) {
            // The first CT-e of the company starts its numbering.
            s_numero = 0;
            S().roteiro.quando("TfForEditCTeConfigNum", [](QDialog& d) { Clica(Botao(d, "Finalizar")); });
            S().roteiro.quando("TfForEditCTe", [this](QDialog& e) {
                // Sender and recipient each have a frame with a lookup called FrClientes inside.
                // The search starts from the frame and not from the dialog, or both names could go
                // into the same lookup.
                Procura(Campo<TfFrEditCombo>(*Campo<QWidget>(e, "FrCteRemetente"), "FrClientes"), "Cerâmica Campinas Ltda");
                Procura(Campo<TfFrEditCombo>(*Campo<QWidget>(e, "FrCteDestinatario"), "FrClientes"),
                        "Distribuidora Carioca S.A.");
                Procura(Campo<TfFrEditCombo>(e, "FrCfop"), "6353");
                Digita(Campo<QLineEdit>(e, "edProdPredom"), "Revestimento cerâmico");
                Digita(Campo<QWidget>(e, "edValCarga"), "15000,00");
                Digita(Campo<QWidget>(e, "edPesoCarga"), "1000,00");
                // The load and the invoice are rows of detail lists, each typed in a window of its
                // own. Together they are the two counts of 1 that cteClonado() expects for this
                // CT-e.
                IncluiDetalhe(Campo<QWidget>(e, "FrListQuantCarga"), [](QDialog& q) {
                    Escolhe(Campo<TfFrComboDataset>(q, "FrUnidade")->cbDataSet, "KG");
                    Digita(Campo<QLineEdit>(q, "edTipMedida"), "PESO BRUTO");
                    Digita(Campo<QWidget>(q, "edQuantidade"), "1000,00");
                });
                IncluiDetalhe(Campo<QWidget>(e, "FrNfe"), [](QDialog& n) {
                    Digita(Campo<QLineEdit>(n, "edChaveAcesso"), kNFe1);
                });
                Digita(Campo<QWidget>(e, "edValTotPrestServ"), "1500,00");
                Escolhe(Campo<TfFrComboDataset>(e, "FrSitTributaria")->cbDataSet, "00");
                // The ICMS is computed after the tax situation is chosen. The wait lets it reach
                // the fields before they are read.
                Espera();
                // Nobody types the rate: the form finds 12 % for a service from SP to RJ, and
                // 1500,00 x 12 % = 180,00 follows from it.
                EXPECT_EQ(Campo<QAbstractSpinBox>(e, "edPercAliqIcms")->text(), "12,00");
                EXPECT_EQ(Campo<QAbstractSpinBox>(e, "edValIcms")->text(), "180,00");
                captura(e, "cte_antes_gravar");
                // Saving leads straight into the question about emitting, so the answers and the
                // handlers of the emission are in place before "Gravar" is clicked.
                respondeEmissao();
                responde("Deseja emitir o CT-e?", mrYes);
                Emite(&s_numero);
                Clica(Botao(e, "Gravar"));
            });
            Clica(Botao(lista, "Incluir"));
            QTableView* g = Grade(lista);
            // The company's first CT-e has to be the only row. This step therefore has to run
            // before any other that creates a CT-e.
            ASSERT_EQ(Linhas(g), 1) << mensagensDesde(desde);
            EXPECT_EQ(Celula(g, 0, "Número"), "1");
            EXPECT_EQ(Celula(g, 0, "Status"), "A");
            // The DACTE read back: the export writes the XML and its PDF to the company's folder.
            ClicaLinha(g, 0);
            // The question about opening the folder comes at the end of the export and is answered
            // in advance with No.
            responde("Exportação concluída. Deseja abrir a pasta?", mrNo);
            Clica(Botao(lista, "Exportar XML do CT-e"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTe");
        // The join gives one row for each number of a CT-e, so a size of 1 also says that the
        // document used a single number.
        const auto cte = linhas(
            "SELECT C.CONHECIMENTO_ID, N.NUMERO, N.C_STATUS, N.CHAVE_ACESSO, C.VAL_TOTPREST, C.PERC_ALIQUOTA_ICMS, "
            "C.VAL_ICMS FROM CONHECIMENTO C JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_ID = C.CONHECIMENTO_ID");
        ASSERT_EQ(cte.size(), 1u) << mensagensDesde(desde);
        EXPECT_EQ(cte[0].at("NUMERO"), "1");
        EXPECT_EQ(cte[0].at("C_STATUS"), "A") << mensagensDesde(desde);
        // The server gives the amount without trailing zeros: 180 here, where the screen shows
        // 180,00 and the XML 180.00.
        EXPECT_EQ(cte[0].at("VAL_ICMS"), "180");
        const std::string chave = cte[0].at("CHAVE_ACESSO");
        // An access key has 44 digits. The size is checked before the key is used for the name of
        // the PDF and handed to the manifest.
        ASSERT_EQ(chave.size(), 44u);
        EXPECT_EQ(s_numero, 1);
        S().ids["cte"] = std::stoi(cte[0].at("CONHECIMENTO_ID"));
        S().textos["chave"] = chave;
        // The authorised XML the server keeps carries the protocol and the ICMS typed.
        const std::string xml = valor("SELECT X.ARQ_XML FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON "
                                      "N.CONHECIMENTO_NUM_ID = X.CONHECIMENTO_NUM_ID WHERE N.CONHECIMENTO_ID = " +
                                      cte[0].at("CONHECIMENTO_ID") + " AND X.C_STATUS_XML = 'A'");
        // The cteProc element wraps the signed CT-e together with the authority's protocol, so
        // finding it means that the stored XML is the authorised document and not the one that was
        // sent.
        EXPECT_NE(xml.find("<cteProc"), std::string::npos);
        // The XML writes decimals with a point. Rate and amount are looked for side by side, in
        // one string, so that they are known to belong to the same tax group.
        EXPECT_NE(xml.find("<pICMS>12.00</pICMS><vICMS>180.00</vICMS>"), std::string::npos);
        EXPECT_NE(xml.find("<chave>" + std::string(kNFe1) + "</chave>"), std::string::npos);
        // The DACTE exported with it.
        const fs::path pdf = S().exportacoes / "Conhecimentos" / "PDF" / (chave + "-cte.pdf");
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        const std::string texto = trandor::test::pdfText(pdf);
        // The pieces are written as the PDF prints them: number 1 as 000.000.001, the recipient's
        // phone with its area code in brackets, the product without its accent. "HOMOLOGA" stops
        // before the accented letters of the word.
        for (const char* trecho : {"DACTE", "000.000.001", "Rio de Janeiro - RJ", "(21)2555-1234",
                                   "Revestimento ceramico", "1.500,00", "180,00", "12,00", "6353", "HOMOLOGA"})
            EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << " não está no DACTE";
        // Neither the schemas nor the templates were looked for in the home.
        EXPECT_FALSE(fs::exists(S().home.path() / "Schemas"));
        EXPECT_FALSE(fs::exists(S().home.path() / "Report" / "DACTE_RETRATO.json"));
    });
}

// The detail rows the server keeps for a CT-e, by table.
std::map<std::string, int> DiaDeTrabalho::detalhesDoCTe(int id) const
{
    // The result can be compared whole with an expected map, and a difference in any table shows
    // up with its name. A new table has to be added to the expected maps as well, since two maps
    // with different keys are not equal.
    std::map<std::string, int> r;
    for (const char* t : {"QUANTCAR", "VEICULOS", "INFDOC_NFE", "INFDOC_NF", "INFDOC_OUTRO", "DOCANT", "OBSERVCONT",
                          "OBSERVFISCO", "COMP_VALPREST"})
        r[t] = std::stoi(valor(std::string("SELECT COUNT(*) FROM ") + t + " WHERE CONHECIMENTO_ID = " + std::to_string(id)));
    // The instalments do not carry the id of the CT-e. They belong to an invoice, so they are
    // reached through FATURA.
    r["DUPLICATA"] = std::stoi(valor("SELECT COUNT(*) FROM DUPLICATA D JOIN FATURA F ON F.FATURA_ID = D.FATURA_ID "
                                     "WHERE F.CONHECIMENTO_ID = " + std::to_string(id)));
    return r;
}

void DiaDeTrabalho::cteClonado()
{
    PRECISA(cteDigitado);
    etapa("cteClonado", [this] {
        const size_t desde = marca();
        // One row of load, one invoice, nothing else. The same map serves the original before and
        // after the cloning and the clone once it is emitted, which is how an empty row added by
        // the editor would be noticed.
        const std::map<std::string, int> soOQueFoiDigitado = {
            {"QUANTCAR", 1}, {"VEICULOS", 0}, {"INFDOC_NFE", 1}, {"INFDOC_NF", 0}, {"INFDOC_OUTRO", 0}, {"DOCANT", 0},
            {"OBSERVCONT", 0}, {"OBSERVFISCO", 0}, {"COMP_VALPREST", 0}, {"DUPLICATA", 0}};
        EXPECT_EQ(detalhesDoCTe(S().ids["cte"]), soOQueFoiDigitado);
        S().roteiro.quando("TfForListCTe", [this, desde](QDialog& lista) {
            QTableView* g = Grade(lista);
            ClicaLinha(g, LinhaCom(g, "Número", "1"));
            Clica(Botao(lista, "Clonar"));
            // Original and clone are to be the only two rows, so this step runs before the quick
            // entry and the NF-e import, which add others. The numbers 1 and 2 expected here
            // depend on the same order.
            ASSERT_EQ(Linhas(g), 2) << mensagensDesde(desde);
            // The clone, not yet emitted: its number comes at the emission.
            int clone = -1;
            // The clone has no number yet, so it is found as the row that does not show 1. Its
            // place in the grid is not assumed.
            for (int l = 0; l < Linhas(g); ++l)
                if (Celula(g, l, "Número") != "1")
                    clone = l;
            ASSERT_GE(clone, 0);
            ClicaLinha(g, clone);
            S().roteiro.quando("TfForEditCTe", [this](QDialog& e) {
                // Every detail list shows only the rows the CT-e has.
                for (const char* lista : {"FrNf", "FrOutro", "FrDocAnt", "FrListObsCont", "FrListObsFisco",
                                          "FrListCompValPrest", "FrListDup"})
                    EXPECT_EQ(Linhas(Grade(e, lista)), 0) << lista;
                // A clone takes the parties, the load and the values, not the invoices.
                EXPECT_EQ(Linhas(Grade(e, "FrNfe")), 0);
                EXPECT_EQ(Linhas(Grade(e, "FrListQuantCarga")), 1);
                // The clone came without an invoice, so a second one is typed. With it the count
                // of INFDOC_NFE is back to 1, as in the expected map.
                IncluiDetalhe(Campo<QWidget>(e, "FrNfe"), [](QDialog& n) {
                    Digita(Campo<QLineEdit>(n, "edChaveAcesso"), kNFe2);
                });
                EXPECT_EQ(Linhas(Grade(e, "FrNfe")), 1);
                respondeEmissao();
                responde("Deseja emitir o CT-e?", mrYes);
                Emite(&s_numero);
                Clica(Botao(e, "Gravar"));
            });
            // The grid is read again after the editor closes. The clone took number 2 when it was
            // emitted, and that is what identifies it from here on.
            Clica(Botao(lista, "Editar"));

            const int l2 = LinhaCom(g, "Número", "2");
            ASSERT_GE(l2, 0) << "o clone não foi emitido com o número 2; " << mensagensDesde(desde);
            EXPECT_EQ(Celula(g, l2, "Status"), "A");
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTe");
        // An empty detail row sent to the server would bring up this message, so its absence is
        // checked as well as the counts.
        EXPECT_FALSE(viu("Nenhum valor informado", desde)) << mensagensDesde(desde);
        const std::string id = valor("SELECT CONHECIMENTO_ID FROM CONHECIMENTO_NUM WHERE NUMERO = 2 AND C_STATUS = 'A'");
        ASSERT_FALSE(id.empty()) << mensagensDesde(desde);
        S().ids["cte2"] = std::stoi(id);
        EXPECT_EQ(detalhesDoCTe(std::stoi(id)), soOQueFoiDigitado);
        EXPECT_EQ(valor("SELECT CHAVE_ACESSO FROM INFDOC_NFE WHERE CONHECIMENTO_ID = " + id), kNFe2);
        // The original is counted once more, to show that editing and emitting the clone did not
        // move or add rows in the first CT-e.
        EXPECT_EQ(detalhesDoCTe(S().ids["cte"]), soOQueFoiDigitado);
    });
}

// The quick entry: four pages turned with "Próximo"; the ICMS of 12 % on
// 1.500,00 as the edit screen computes it, and the rate typed by hand stays.
void DiaDeTrabalho::cteAssistente()
{
    PRECISA(cteDigitado);
    etapa("cteAssistente", [this] {
        const size_t desde = marca();
        // The number expected is the highest so far plus one, since the clone may or may not have
        // been emitted before: 2 after the first CT-e alone, 3 when the clone has run.
        const std::string numero = std::to_string(std::stoi(valor("SELECT MAX(NUMERO) FROM CONHECIMENTO_NUM")) + 1);
        S().roteiro.quando("TfForListCTe", [this, desde, numero](QDialog& lista) {
            S().roteiro.quando("TfForEditCTe_Rapid", [this](QDialog& w) {
                Procura(Campo<TfFrEditCombo>(w, "FrCfop"), "6353");
                Procura(Campo<TfFrEditCombo>(w, "FrRemetente"), "Cerâmica Campinas Ltda");
                Procura(Campo<TfFrEditCombo>(w, "FrDestinatario"), "Distribuidora Carioca S.A.");
                // The pages are turned in order, and each one is filled before the next is asked
                // for: parties, load, invoice, values.
                Clica(Botao(w, "Próximo"));
                Digita(Campo<QLineEdit>(w, "edProdPredom"), "Porcelanato");
                Digita(Campo<QWidget>(w, "edValCarga"), "9000,00");
                IncluiDetalhe(Campo<QWidget>(w, "FrListQuantCarga"), [](QDialog& q) {
                    Escolhe(Campo<TfFrComboDataset>(q, "FrUnidade")->cbDataSet, "KG");
                    Digita(Campo<QLineEdit>(q, "edTipMedida"), "PESO BRUTO");
                    Digita(Campo<QWidget>(q, "edQuantidade"), "800,00");
                });
                Clica(Botao(w, "Próximo"));
                IncluiDetalhe(Campo<QWidget>(w, "FrNfe"), [](QDialog& n) {
                    Digita(Campo<QLineEdit>(n, "edChaveAcesso"), kNFe3);
                });
                Clica(Botao(w, "Próximo"));
                Digita(Campo<QWidget>(w, "edValTotPrestServ"), "1500,00");
                Escolhe(Campo<TfFrComboDataset>(w, "FrSitTributaria")->cbDataSet, "00");
                // A short way to read a field of this window. It holds a reference to `w`, so it
                // is used within this handler, while the window exists.
                auto texto = [&w](const char* nome) { return Campo<QAbstractSpinBox>(w, nome)->text(); };
                // Computed as on the edit screen: the rate between the states.
                EXPECT_EQ(texto("edPercAliqIcms"), "12,00");
                EXPECT_EQ(texto("edValBasCalcIcms"), "1500,00");
                EXPECT_EQ(texto("edValIcms"), "180,00");
                // Typed by hand, the values stay.
                Clica(Campo<QCheckBox>(w, "cbAutoCalc"));
                EXPECT_FALSE(Campo<QCheckBox>(w, "cbAutoCalc")->isChecked());
                // The three fields are typed again with the same values, and the rate is read a
                // second time after the base and the tax. A leftover calculation triggered by
                // those fields would have changed or cleared it.
                Digita(Campo<QWidget>(w, "edPercAliqIcms"), "12,00");
                EXPECT_EQ(texto("edPercAliqIcms"), "12,00");
                Digita(Campo<QWidget>(w, "edValBasCalcIcms"), "1500,00");
                Digita(Campo<QWidget>(w, "edValIcms"), "180,00");
                EXPECT_EQ(texto("edPercAliqIcms"), "12,00");
                EXPECT_EQ(texto("edValIcms"), "180,00");
                captura(w, "assistente_valores");
                respondeEmissao();
                responde("Deseja emitir o CT-e?", mrYes);
                // The number is not collected here, since the list is searched for the expected
                // one right after.
                Emite();
                Clica(Botao(w, "Gravar"));
            });
            Clica(Botao(lista, "Inclusão Rápida"));
            const int l = LinhaCom(Grade(lista), "Número", QString::fromStdString(numero));
            ASSERT_GE(l, 0) << "o CT-e da inclusão rápida não foi emitido; " << mensagensDesde(desde);
            EXPECT_EQ(Celula(Grade(lista), l, "Status"), "A");
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTe");
        const std::string id =
            valor("SELECT CONHECIMENTO_ID FROM CONHECIMENTO_NUM WHERE NUMERO = " + numero + " AND C_STATUS = 'A'");
        ASSERT_FALSE(id.empty()) << mensagensDesde(desde);
        // Rate and tax are checked in three places: the fields above, the row stored here (12 and
        // 180, without zeros) and the authorised XML below (12.00 and 180.00).
        EXPECT_EQ(valor("SELECT PERC_ALIQUOTA_ICMS FROM CONHECIMENTO WHERE CONHECIMENTO_ID = " + id), "12");
        EXPECT_EQ(valor("SELECT VAL_ICMS FROM CONHECIMENTO WHERE CONHECIMENTO_ID = " + id), "180");
        const std::string xml = valor("SELECT X.ARQ_XML FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON "
                                      "N.CONHECIMENTO_NUM_ID = X.CONHECIMENTO_NUM_ID WHERE N.CONHECIMENTO_ID = " + id +
                                      " AND X.C_STATUS_XML = 'A'");
        // Base, rate and tax are matched as one string, in the order the XML has them: 1500.00 x
        // 12 % = 180.00. When they are not found, the message shows the start of the tax block.
        EXPECT_NE(xml.find("<vBC>1500.00</vBC><pICMS>12.00</pICMS><vICMS>180.00</vICMS>"), std::string::npos)
            << xml.substr(xml.find("<imp>"), 300);
        EXPECT_NE(xml.find("<vTPrest>1500.00</vTPrest>"), std::string::npos);
    });
}

// ---------------------------------------------------------------- the MDF-e

namespace {

// A municipality typed in the editor its list's "Incluir" opens (the state
// comes from the manifest's).
void IncluiMunicipio(QWidget* lista, const char* titulo, const QString& cidade,
                     const std::function<void(QDialog&)>& mais = {})
{
    // `titulo` is the title of the editor's window, which tells the loading municipality from the
    // unloading one. `mais` runs after the city is chosen and before "Gravar", so that what it
    // adds is saved with this municipality.
    SessaoDoDia().roteiro.quando(titulo, [cidade, mais](QDialog& e) {
        Procura(Campo<TfFrEditCombo>(e, "FrCidades"), cidade);
        if (mais)
            mais(e);
        Clica(Botao(e, "Gravar"));
    });
    Clica(Botao(lista, "Incluir"));
}

} // namespace

// The rows the server keeps for a manifest, by table.
std::map<std::string, int> DiaDeTrabalho::detalhesDoMDFe(int id) const
{
    const std::string m = std::to_string(id);
    // Drivers, tolls and CIOT hang on the road modal and not on the manifest itself. This piece of
    // SQL joins them to it and relies on the table counted being called T in the query.
    const std::string modal = " JOIN MODALRODOVIARIOM R ON R.MODALRODOVIARIOM_ID = T.MODALRODOVIARIOM_ID WHERE R.MANIFESTO_ID = " + m;
    std::map<std::string, int> r;
    for (const char* t : {"INFPERCURSO", "INFMUNICIPIOSC", "INFMUNICIPIOSCD", "SEGUROMANIFESTO", "MODALRODOVIARIOM"})
        r[t] = std::stoi(valor(std::string("SELECT COUNT(*) FROM ") + t + " WHERE MANIFESTO_ID = " + m));
    for (const char* t : {"MODALROD_MOTORISTAM", "VALPEDAGIOMANIFESTO", "CIOT_MANIFESTO"})
        r[t] = std::stoi(valor(std::string("SELECT COUNT(*) FROM ") + t + " T" + modal));
    // The documents carried belong to a municipality of unloading, so they are counted through
    // INFMUNICIPIOSCD to reach the manifest.
    r["INFDOCMANIFESTO"] = std::stoi(valor("SELECT COUNT(*) FROM INFDOCMANIFESTO T JOIN INFMUNICIPIOSCD D ON "
                                           "D.INFMUNICIPIOSCD_ID = T.INFMUNICIPIOSCD_ID WHERE D.MANIFESTO_ID = " + m));
    return r;
}

void DiaDeTrabalho::mdfe()
{
    PRECISA(cteDigitado);
    etapa("mdfe", [this] {
        const size_t desde = marca();
        // The insurer of the load.
        cadastra("ActListSeguradora", {[](QDialog& e) {
                     Digita(Campo<QWidget>(e, "EdCodInterno"), "1");
                     Digita(Campo<QLineEdit>(e, "edCNPJ"), "33444555000181");
                     Digita(Campo<QLineEdit>(e, "edNome"), "Seguradora Estrada Segura S.A.");
                     Digita(Campo<QLineEdit>(e, "EdApolice"), "APL-2024-77");
                     Digita(Campo<QLineEdit>(e, "EdNumAverbacao"), "AVB-0001");
                 }},
                 {});
        ASSERT_FALSE(valor("SELECT SEGURADORA_ID FROM SEGURADORA WHERE CNPJ = '33444555000181'").empty());

        // The key of the CT-e that cteDigitado() emitted, kept in the session. The manifest
        // carries that real document, so this step cannot come before it.
        const QString chave = QString::fromStdString(S().textos["chave"]);
        S().roteiro.quando("TfForListMDFe", [this, desde, chave](QDialog& lista) {
            S().roteiro.quando("TfForEditMDFeConfigNum", [](QDialog& d) { Clica(Botao(d, "Finalizar")); });
            S().roteiro.quando("TfForEditMDFe", [this, chave](QDialog& e) {
                // The states of loading and unloading are chosen before the municipalities,
                // because the municipality editor takes its state from the manifest and asks just
                // for the city.
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_UFCarga")->cbDataSet, "SP");
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_UFDescarga")->cbDataSet, "RJ");
                IncluiMunicipio(Campo<QWidget>(e, "FrListMDFeInfMunicipiosC"),
                                "Informações de Municipios de Carga do MDF-e", "Campinas");
                IncluiMunicipio(Campo<QWidget>(e, "FrListMDFeInfMunicipiosD"),
                                "Informações de Municipios de Descarga do MDF-e", "Rio de Janeiro",
                                [chave](QDialog& mun) {
                                    // One level further in: the document window is opened from
                                    // inside the editor of the unloading municipality. Its handler
                                    // is registered there, before the click on "Incluir" of the
                                    // documents' list.
                                    SessaoDoDia().roteiro.quando(
                                        "Informações dos Documentos Fiscais vinculados ao Manifesto", [chave](QDialog& d) {
                                            Digita(Campo<QLineEdit>(d, "Ed_Chave"), chave);
                                            Digita(Campo<QWidget>(d, "Ed_ValorCarga"), "15000,00");
                                            Digita(Campo<QWidget>(d, "Ed_PesoCarga"), "1000,0000");
                                            Clica(Botao(d, "Gravar"));
                                        });
                                    Clica(Botao(Campo<QWidget>(mun, "FrListMDFeInfDocManifesto"), "Incluir"));
                                    EXPECT_EQ(Linhas(Grade(mun, "FrListMDFeInfDocManifesto")), 1);
                                });
                Digita(Campo<QLineEdit>(e, "Ed_Prod_Pred"), "Revestimento cerâmico");
                Digita(Campo<QWidget>(e, "edPeso"), "1000,0000");
                Digita(Campo<QWidget>(e, "edValorCarga"), "15000,00");
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_TipoCarregamento")->cbDataSet, "05");
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_UnidMedida")->cbDataSet, "KG");
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_VeiculoAssoc")->cbDataSet, "Cavalo mecânico Volvo FH");
                // The drivers register's own list, to pick from.
                S().roteiro.quando("TfForListCadastro", [](QDialog& sel) {
                    QTableView* g = Grade(sel);
                    ClicaLinha(g, LinhaCom(g, "Nome", "José da Silva"));
                    Clica(Botao(sel, "Selecionar"));
                });
                Clica(Botao(Campo<QWidget>(e, "Fr_List_Motoristas"), "Incluir"));
                EXPECT_EQ(Linhas(Grade(e, "Fr_List_Motoristas")), 1);
                Escolhe(Campo<TfFrComboDataset>(e, "FrRespSeguro")->cbDataSet, "Emitente");
                S().roteiro.quando("Seguros", [](QDialog& seg) {
                    Escolhe(Campo<TfFrComboDataset>(seg, "FrSeguradora")->cbDataSet, "Seguradora Estrada Segura S.A.");
                    // Choosing the insurer brings its policy number from the register. Nobody
                    // types it in this window.
                    EXPECT_EQ(Campo<QLineEdit>(seg, "Ed_Apolice")->text(), "APL-2024-77");
                    Clica(Botao(seg, "Gravar"));
                });
                Clica(Botao(Campo<QWidget>(e, "FrListMDFeSeguro"), "Incluir"));
                captura(e, "mdfe_antes_gravar");
                responde("Deseja emitir o MDF-e?", mrYes);
                responde("Deseja Visualizar o DAMDFe antes de transmitir?", mrNo);
                responde("Deseja Transmitir o MDF-e para a SEFAZ?", mrYes);
                responde("Deseja Transmitir por Email?", mrNo);
                // Emite() is not used here, because it waits for a preview with the CT-e's title.
                // The manifest has its own title, so both handlers are written out.
                S().roteiro.quando("TfForEditEmissao", [](QDialog& d) { Clica(Botao(d, "Emitir")); });
                S().roteiro.quando("Manifesto de Documento Eletrônico", [](QDialog& previa) {
                    captura(previa, "damdfe_previa");
                    previa.reject();
                });
                Clica(Botao(e, "Gravar"));
            });
            Clica(Botao(lista, "Incluir"));
            QTableView* g = Grade(lista);
            ASSERT_EQ(Linhas(g), 1) << mensagensDesde(desde);
            captura(lista, "lista_mdfe");
            ClicaLinha(g, 0);
            // Closed at its destination.
            S().roteiro.quando("TfForEditEncerramentoMDFe", [](QDialog& d) { Clica(Botao(d, "Encerrar")); });
            S().roteiro.quando("Manifesto de Documento Eletrônico - Evento", [](QDialog& previa) {
                captura(previa, "damdfe_encerramento");
                previa.reject();
            });
            Clica(Botao(lista, "Encerrar"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListMDFe");
        EXPECT_TRUE(viu("Evento de Encerramento Registrado com Sucesso", desde)) << mensagensDesde(desde);
        const auto m = linhas("SELECT M.MANIFESTO_ID, N.NUMERO, N.C_STATUS FROM MANIFESTO M JOIN MANIFESTO_NUM N ON "
                              "N.MANIFESTO_ID = M.MANIFESTO_ID");
        ASSERT_EQ(m.size(), 1u) << mensagensDesde(desde);
        EXPECT_EQ(m[0].at("NUMERO"), "1");
        // The status has moved on to E with the closing; a manifest that was emitted but not
        // closed would not show it.
        EXPECT_EQ(m[0].at("C_STATUS"), "E") << mensagensDesde(desde);
        // The counts of what was typed, with zero for what was not: no route states, tolls or
        // CIOT. As with the CT-e, an empty row saved by the screen would make the maps differ.
        const std::map<std::string, int> digitado = {
            {"INFPERCURSO", 0}, {"INFMUNICIPIOSC", 1}, {"INFMUNICIPIOSCD", 1}, {"INFDOCMANIFESTO", 1},
            {"SEGUROMANIFESTO", 1}, {"MODALRODOVIARIOM", 1}, {"MODALROD_MOTORISTAM", 1}, {"VALPEDAGIOMANIFESTO", 0},
            {"CIOT_MANIFESTO", 0}};
        EXPECT_EQ(detalhesDoMDFe(std::stoi(m[0].at("MANIFESTO_ID"))), digitado);
    });
}

// ---------------------------------------------------------------- finance

// The bank's worked example of a CNAB 240 remittance (Banco do Brasil, one
// title) is the one the bank-file tests compare with (ExemplosRemessa.h).

void DiaDeTrabalho::receber()
{
    PRECISA(empresa);
    etapa("receber", [this] {
        // The payer of the bank's example, a person.
        cadastra("ActListClientes", {[](QDialog& e) {
                     // The kind of person is chosen before the number. The field is still called
                     // edCNPJ, but it now takes the eleven digits of a CPF, and the query below
                     // finds the payer by the CPF column.
                     Escolhe(Campo<QComboBox>(e, "cbTipoPessoa"), "FÍSICA");
                     Digita(Campo<QLineEdit>(e, "edCNPJ"), "12345678909");
                     Digita(Campo<QLineEdit>(e, "edNome"), "José da Silva");
                     Digita(Campo<QLineEdit>(e, "edNomeFan"), "José da Silva");
                     Digita(Campo<QLineEdit>(e, "edFone"), "1130304040");
                     SessaoDoDia().roteiro.quando("TfForEditCadastro", [](QDialog& end) {
                         Endereco(end, "01001000", "Rua das Flores", "100", "Centro", "SP", "São Paulo");
                     });
                     Clica(Botao(Campo<QWidget>(e, "fFrListEnderecos"), "Incluir"));
                 }},
                 {});
        const std::string pagador = valor("SELECT CLIENTES_ID FROM CLIENTES WHERE CPF = '12345678909'");
        ASSERT_FALSE(pagador.empty()) << "o pagador não foi gravado";

        // The company's agency and account at Banco do Brasil, its wallet 17-019 of agreement 1234567.
        cadastra("ActListAgencia", {[](QDialog& e) {
                     Digita(Campo<QLineEdit>(e, "edNome"), "Paulista");
                     Procura(Campo<TfFrEditCombo>(e, "FrBancos"), "BCO DO BRASIL S.A.");
                     Digita(Campo<QLineEdit>(e, "edNumero"), "1234");
                     Digita(Campo<QLineEdit>(e, "edDigito"), "3");
                 }},
                 {});
        ASSERT_FALSE(valor("SELECT AGENCIA_ID FROM AGENCIA WHERE NUMERO = '1234'").empty());
        cadastra("ActListConta", {[](QDialog& e) {
                     Digita(Campo<QLineEdit>(e, "edNome"), "Conta Movimento BB");
                     // The bank is filled in before the agency, and the agency typed just above
                     // has to exist already, so the two registrations cannot change places.
                     Procura(Campo<TfFrEditCombo>(e, "FrBanco"), "BCO DO BRASIL S.A.");
                     Procura(Campo<TfFrEditCombo>(e, "FrAgencia"), "Paulista");
                     Digita(Campo<QLineEdit>(e, "edNumero"), "12345");
                     Digita(Campo<QLineEdit>(e, "edDigito"), "5");
                     // Three editors of the same class are open on top of each other: account,
                     // wallet, number range. Each handler is registered from inside the one
                     // before, so the windows are matched with their scripts by the order in which
                     // they open.
                     SessaoDoDia().roteiro.quando("TfForEditCadastro", [](QDialog& c) {   // "Carteira de Cobrança"
                         Digita(Campo<QLineEdit>(c, "edRotulo"), "Cobrança simples");
                         Digita(Campo<QLineEdit>(c, "edNumero"), "17-019");
                         Digita(Campo<QLineEdit>(c, "edConvenio"), "1234567");
                         Clica(Campo<QWidget>(c, "cbRegistrada"));
                         Procura(Campo<TfFrEditCombo>(c, "FrCobrReg"), "Banco do Brasil - CNAB 240");
                         SessaoDoDia().roteiro.quando("TfForEditCadastro", [](QDialog& fx) {   // "Faixas de Numeração"
                             Digita(Campo<QLineEdit>(fx, "edRotulo"), "Boletos 2027");
                             // The range starts at 1, and remessa() depends on it: the first title
                             // sent is expected to use the numbers "de 1 até 1".
                             Digita(Campo<QWidget>(fx, "edInicial"), "1");
                             Digita(Campo<QWidget>(fx, "edFinal"), "9999");
                             Clica(Botao(fx, "Gravar"));
                         });
                         Clica(Botao(Campo<QWidget>(c, "FrListFaixaNumeracao"), "Incluir"));
                         Clica(Botao(c, "Gravar"));
                     });
                     Clica(Botao(Campo<QWidget>(e, "FrListCarteira"), "Incluir"));
                     EXPECT_EQ(Linhas(Grade(e, "FrListCarteira")), 1);
                 }},
                 {});
        // Wallet and range were typed inside the account's editor, so this count shows that saving
        // the account saved them too, once.
        ASSERT_EQ(valor("SELECT COUNT(*) FROM CARTEIRA WHERE CONVENIO = '1234567'"), "1");

        // The receivable of R$ 1.234,56 due on 15/01/2027.
        S().roteiro.quando("TfForListTitulos", [this](QDialog& lista) {
            S().roteiro.quando("TfForEditCadastro", [this](QDialog& e) {
                const size_t antes = marca();
                // This name is also that of the driver, but the lookup here is for the other party
                // of the title, and the payer was registered above.
                Procura(Campo<TfFrEditCombo>(e, "FrContraParte"), "José da Silva");
                Digita(Campo<QLineEdit>(e, "edDupNum"), "NF000123");
                Digita(Campo<QWidget>(e, "edDataLan"), "17/12/2026");
                Digita(Campo<QWidget>(e, "edDataVenc"), "15/01/2027");
                Digita(Campo<QWidget>(e, "edValor"), "1234,56");
                Clica(Botao(e, "Gravar"));
                if (e.isVisible())
                    ADD_FAILURE() << "o título não gravou: " << mensagensDesde(antes);
            });
            Clica(Botao(lista, "Incluir"));
            // The title is to be the only one in the list. Steps that create other receivables
            // have to come later.
            EXPECT_EQ(Linhas(Grade(lista)), 1);
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListTitulosReceber");
        const std::string titulo = valor("SELECT TITULO_ID FROM TITULO WHERE NUMERO_DUPLICATA = 'NF000123'");
        ASSERT_FALSE(titulo.empty());
        // The id goes into the session for remessa(), which looks for it in the file sent to the
        // bank and writes it into the bank's answer.
        S().ids["titulo"] = std::stoi(titulo);
    });
}

namespace {

// A line of the bank's return: blanks with the fields at their positions.
std::string LinhaBanco(std::initializer_list<std::pair<int, std::string>> campos)
{
    // Positions are counted from 1, as bank layouts do, and turned into indexes here: {18, "2"}
    // writes to index 17. Each value replaces as many blanks as it has characters, so the line
    // keeps its 240 as long as the fields end within it. A later field overwrites an earlier one
    // that overlaps it.
    std::string l(240, ' ');
    for (const auto& [pos, valor] : campos)
        l.replace(static_cast<size_t>(pos - 1), valor.size(), valor);
    return l;
}

// The lookup's own picker ("..."): the rows show their captions; the row
// that shows `texto` is clicked and chosen.
void EscolheNoSeletor(TfFrEditCombo* lookup, const QString& texto)
{
    // A missing lookup ends the function here, before its button is used. The handler is
    // registered next, and the click on the button at the end opens the picker and returns after
    // the choice.
    ASSERT_NE(lookup, nullptr);
    SessaoDoDia().roteiro.quando("TfForListSelecao", [texto](QDialog& sel) {
        QTableView* g = Grade(sel);
        ASSERT_GT(Linhas(g), 0) << "o seletor não tem linhas";
        int linha = -1;
        // The search stops at the first row with a cell that shows exactly this text. It reads
        // what the model displays, so a picker whose rows are there but blank fails, which is what
        // the message hints at.
        for (int l = 0; l < Linhas(g) && linha < 0; ++l)
            for (int c = 0; c < g->model()->columnCount(); ++c)
                if (g->model()->index(l, c).data().toString() == texto)
                    linha = l;
        ASSERT_GE(linha, 0) << "o seletor não mostra \"" << texto.toStdString() << "\" (células vazias?)";
        CapturaTela(sel, "seletor_" + texto.toStdString());
        ClicaLinha(g, linha);
        Clica(Botao(sel, "Selecionar"));
    });
    Clica(lookup->BtProcura);
}

} // namespace

// The receivable goes to the bank in a CNAB 240 remittance, field by field
// the bank's worked example where the data is the example's (agreement,
// wallet, agency and account, the payer, the due date, the value); the
// bank's return of its payment settles it.
void DiaDeTrabalho::remessa()
{
    PRECISA(receber);
    etapa("remessa", [this] {
        const size_t desde = marca();
        // A folder made for this step, so that the single file found in it later is the remittance
        // just written.
        const fs::path pasta = S().home.path() / "Remessas do dia";
        fs::create_directories(pasta);
        S().roteiro.quando("TfForListTitulos", [this, pasta](QDialog& lista) {
            QTableView* g = Grade(lista);
            ClicaLinha(g, LinhaCom(g, "N° Duplicata", "NF000123"));
            S().roteiro.quando("TfForEditRemessa", [this, pasta](QDialog& r) {
                Digita(Campo<QWidget>(r, "edDataProc"), "17/12/2026");
                Escolhe(Campo<TfFrComboDataset>(r, "FrLayout")->cbDataSet, "240");
                Digita(Campo<QLineEdit>(r, "DirListBox_Destino"), QString::fromStdString(pasta.string()));
                Procura(Campo<TfFrEditCombo>(r, "FrBanco"), "BCO DO BRASIL S.A.");
                // The layout of the registered billing is not typed: it follows from the bank
                // chosen on the line before.
                EXPECT_EQ(Campo<TfFrEditCombo>(r, "FrCobrReg")->GetValor_Texto(), "Banco do Brasil - CNAB 240");
                EscolheNoSeletor(Campo<TfFrEditCombo>(r, "FrCarteira"), "Cobrança simples");
                // The pick brings the whole row of the wallet, not just its caption, so the
                // agreement number can be read from the lookup.
                EXPECT_EQ(Campo<TfFrEditCombo>(r, "FrCarteira")->ValorField("CONVENIO"), "1234567");
                EscolheNoSeletor(Campo<TfFrEditCombo>(r, "FrFaixaNum"), "Boletos 2027");
                // One title takes one number from the start of the range: from 1 to 1.
                EXPECT_EQ(Campo<QLineEdit>(r, "edNumeracaoUtilizada")->text(), "de 1 até 1");
                captura(r, "remessa_antes_gravar");
                const size_t antes = marca();
                Clica(Botao(r, "Gravar"));
                // The messages are kept in the session because the checks on the file are made
                // after the windows are gone, and they explain a file with the wrong number of
                // lines.
                S().textos["mensagens da remessa"] = mensagensDesde(antes);
                // The window may stay open after saving. It is then closed by hand, so that the
                // script of the list can go on.
                if (r.isVisible())
                    Clica(Botao(r, "Sair"));
            });
            Clica(Botao(lista, "Remessa de Boletos"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListTitulosReceber");
        std::vector<fs::path> arquivos;
        for (const auto& e : fs::directory_iterator(pasta))
            arquivos.push_back(e.path());
        ASSERT_EQ(arquivos.size(), 1u) << mensagensDesde(desde);
        const std::string texto = trandor::test::readFile(arquivos[0]);
        // Inside this step the name hides the query helper linhas(); from here to the end of the
        // step it means the lines of the file.
        std::vector<std::string> linhas;
        // Cuts the text at each CR LF. The ASSERT requires the last line to end in one too, and it
        // also keeps the loop from going on with an end that was not found. The index moves past
        // both characters.
        for (size_t i = 0; i < texto.size();) {
            const size_t fim = texto.find("\r\n", i);
            ASSERT_NE(fim, std::string::npos) << "linha sem CR LF";
            linhas.push_back(texto.substr(i, fim - i));
            i = fim + 2;
        }
        // The example's title also has a fine, in a segment R of its own;
        // this one has none: header, lot header, P, Q and the two trailers.
        ASSERT_EQ(linhas.size(), 6u) << S().textos["mensagens da remessa"];
        const size_t doExemplo[] = {0, 1, 2, 3, 5, 6};
        // What comes from the company (its CNPJ and name), from the clock
        // (time of the file), from the system (the title's own number), the
        // interest and protest the example adds, and the counts of the
        // example's extra segment are this file's own; the rest is the
        // example's, character by character.
        struct Trecho {
            size_t linha, de, ate;   // line of this file, positions 1-based and inclusive
        };
        const Trecho proprios[] = {
            {1, 19, 32}, {1, 73, 102}, {1, 144, 157},
            {2, 19, 33}, {2, 74, 103}, {2, 192, 199},
            {3, 118, 141}, {3, 196, 220}, {3, 221, 221},
            {5, 18, 23}, {6, 24, 29},
        };
        for (size_t l = 0; l < linhas.size(); ++l) {
            std::string nosso = linhas[l], exemplo = exemplos::kBancoDoBrasil240[doExemplo[l]];
            ASSERT_EQ(nosso.size(), 240u) << "linha " << l + 1;
            // Both lines get the same mark over the excepted stretches, so the rest can be
            // compared as a whole and a failure prints the two lines in full. Position 19 is index
            // 18: the start is lowered by one, and the inclusive end serves as the exclusive
            // limit.
            for (const auto& t : proprios)
                if (t.linha == l + 1)
                    for (size_t p = t.de - 1; p < t.ate; ++p)
                        nosso[p] = exemplo[p] = '#';
            EXPECT_EQ(nosso, exemplo) << "linha " << l + 1;
        }
        // The stretches masked above are checked here against this file's own values. The lot has
        // 4 lines (its header, P, Q and its trailer) and the file has 6.
        EXPECT_EQ(linhas[4].substr(17, 6), "000004");
        EXPECT_EQ(linhas[5].substr(23, 6), "000006");
        EXPECT_EQ(linhas[0].substr(18, 14), "12345678000195");
        // The name is in capitals and filled with blanks to the 30 characters of its field.
        EXPECT_EQ(linhas[0].substr(72, 30), "TRANSPORTES SERRA AZUL LTDA   ");
        // Zero as the result of find() means that the field starts with the title's id. The bank
        // sends this field back, and that is how the payment finds its title.
        EXPECT_EQ(linhas[2].substr(195, 25).find(std::to_string(S().ids["titulo"])), 0u);

        // The bank's return: the title paid on 16/01/2027, credited on the 17th.
        const std::string id = std::to_string(S().ids["titulo"]);
        // The answer has the same six kinds of line as the file sent: two headers, two segments,
        // two trailers. Segment T identifies the title, with the number used by the bank, the
        // document, the due date, the value and our id. Segment U brings the amount paid and the
        // dates. Amounts are in cents, filled with zeros: 000000000123456 is 1.234,56.
        const std::vector<std::string> retorno = {
            LinhaBanco({{1, "00100000"}, {18, "2"}, {19, "12345678000195"}, {33, "001234567"}, {143, "2"},
                        {144, "17012027"}}),
            LinhaBanco({{1, "00100011T01"}}),
            LinhaBanco({{1, "0010001300001T"}, {16, "06"}, {38, "12345670000000001"}, {59, "NF000123"},
                        {74, "15012027"}, {82, "000000000123456"}, {106, id}, {133, "1"},
                        {134, "000012345678909"}, {149, "JOSE DA SILVA"}, {199, "000000000000000"}}),
            LinhaBanco({{1, "0010001300002U"}, {16, "06"}, {18, "000000000000000"}, {78, "000000000123456"},
                        {93, "000000000123456"}, {138, "16012027"}, {146, "17012027"}}),
            LinhaBanco({{1, "00100015"}, {18, "000004"}}),
            LinhaBanco({{1, "00199999"}, {18, "000001000006"}}),
        };
        fs::create_directories(DirRetorno);
        {
            // Opened as binary so that the line ends are written exactly as CR LF on any system.
            // The braces close the file before the window that reads it is opened.
            std::ofstream out(DirRetorno / "CBR6430001.RET", std::ios::binary);
            for (const auto& l : retorno)
                out << l << "\r\n";
        }
        const size_t antesRetorno = marca();
        S().roteiro.quando("TfForListTitulos", [this](QDialog& lista) {
            S().roteiro.quando("TfForEditRetorno", [this](QDialog& r) {
                Procura(Campo<TfFrEditCombo>(r, "FrCobrReg"), "Banco do Brasil - CNAB 240");
                EscolheNoSeletor(Campo<TfFrEditCombo>(r, "FrCarteira"), "Cobrança simples");
                auto* arquivos = Campo<QListWidget>(r, "FileListBox_NomeArq");
                // The window lists the files of the return folder. The one just written has to be
                // there alone, and it is read without being picked in the list.
                ASSERT_EQ(arquivos->count(), 1);
                EXPECT_EQ(arquivos->item(0)->text(), "CBR6430001.RET");
                S().roteiro.quando("TfForResultadoRetorno", [this](QDialog& res) {
                    // The report exists while its window is open, so the text is copied into the
                    // session before "Fechar". If the memo is not found, an empty text is kept and
                    // the check below fails with a message.
                    S().textos["retorno"] = Campo<QPlainTextEdit>(res, "Memo") ?
                        Campo<QPlainTextEdit>(res, "Memo")->toPlainText().toStdString() : std::string();
                    captura(res, "resultado_retorno");
                    Clica(Botao(res, "Fechar"));
                });
                Clica(Botao(r, "Gravar"));
                if (r.isVisible())
                    Clica(Botao(r, "Sair"));
            });
            Clica(Botao(lista, "Retorno de Boletos"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListTitulosReceber");
        EXPECT_NE(S().textos["retorno"].find("Títulos baixados: 1\n    Linha 3 - nosso número 12345670000000001 - documento NF000123 - valor pago R$ "
                                             "1.234,56"), std::string::npos)
            << S().textos["retorno"] << mensagensDesde(antesRetorno);
        // One movement with a payment date: the title was settled, and not twice.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM TITULO_MOV WHERE TITULO_ID = " + id + " AND DATA_PAG IS NOT NULL"), "1")
            << mensagensDesde(antesRetorno);
    });
}

// ---------------------------------------------------------------- NF-e read

// An NF-e of a new sender to a new recipient, with volumes, read into a CT-e
// from the CT-e list; the new CT-e opens with both parties and the NF-e's
// main product as its predominant product.
void DiaDeTrabalho::nfeLida()
{
    // The company is enough here, since sender and recipient are meant to be unknown to the
    // register and made by the import.
    PRECISA(empresa);
    etapa("nfeLida", [this] {
        const size_t desde = marca();
        const fs::path pasta = S().home.path() / "NF-e recebidas";
        fs::create_directories(pasta);
        const NotaDoDia nota = NFeDoDia();
        trandor::test::writeFile(pasta / (nota.chave + "-nfe.xml"), nota.xml);
        S().roteiro.quando("TfForListCTe", [this, pasta, desde](QDialog& lista) {
            QTableView* g = Grade(lista);
            // Other CT-es may be in the list, depending on the steps run before, so the import is
            // measured as one row more than there were.
            const int antes = Linhas(g);
            // Reading an invoice takes two windows, the choice of the folder and then the choice
            // among the invoices found in it. Both handlers are ready before the click that starts
            // the sequence.
            S().roteiro.quando("QFileDialog", [pasta](QDialog& d) { EscolheNoDialogo(d, pasta); });
            S().roteiro.quando("TfForSelecionaImpNFe", [](QDialog& s) {
                auto* grade = s.findChild<QTableView*>("StringGrid");
                ASSERT_EQ(Linhas(grade), 1);
                ClicaLinha(grade, 0);
                Clica(Botao(s, "Importar"));
            });
            Clica(Botao(lista, "Ler XML da NF-e"));
            ASSERT_EQ(Linhas(g), antes + 1) << mensagensDesde(desde);
            // The new CT-e, opened from the same list.
            int nova = -1;
            // The new row is found by its sender, a party that came with this invoice, and not by
            // its position in the grid.
            for (int l = 0; l < Linhas(g); ++l)
                if (Celula(g, l, "Remetente") == "METALURGICA VALE LTDA")
                    nova = l;
            ASSERT_GE(nova, 0) << "o CT-e da NF-e não mostra o remetente na lista: "
                               << Celula(g, Linhas(g) - 1, "Remetente").toStdString() << " / "
                               << Celula(g, 0, "Remetente").toStdString();
            ClicaLinha(g, nova);
            S().roteiro.quando("TfForEditCTe", [](QDialog& e) {
                auto* rem = Campo<TfFrEditCombo>(*Campo<QWidget>(e, "FrCteRemetente"), "FrClientes");
                auto* des = Campo<TfFrEditCombo>(*Campo<QWidget>(e, "FrCteDestinatario"), "FrClientes");
                // The parties made by the import, named as the import registers them.
                EXPECT_TRUE(rem->EdCombo->text().contains("METALURGICA VALE LTDA")) << rem->EdCombo->text().toStdString();
                EXPECT_TRUE(des->EdCombo->text().contains("ATACADO LITORAL S.A.")) << des->EdCombo->text().toStdString();
                EXPECT_EQ(Campo<QLineEdit>(e, "edProdPredom")->text(), "Chapa de aço galvanizado");
                EXPECT_EQ(Linhas(Grade(e, "FrNfe")), 1);
                captura(e, "cte_da_nfe");
                // Answers left registered by earlier steps are dropped before the screen is
                // closed, so that none of them is given to a question asked on the way out.
                SessaoDoDia().dialogos.respostas.clear();
                Clica(Botao(e, "Sair"));
            });
            Clica(Botao(lista, "Editar"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTe");
        // Both parties are now in the register, and the invoice's key is stored once, so reading
        // the file did not attach it to more than one CT-e.
        EXPECT_FALSE(valor("SELECT CLIENTES_ID FROM CLIENTES WHERE CNPJ = '11444777000161'").empty());
        EXPECT_FALSE(valor("SELECT CLIENTES_ID FROM CLIENTES WHERE CNPJ = '60701190000104'").empty());
        EXPECT_EQ(valor("SELECT COUNT(*) FROM INFDOC_NFE WHERE CHAVE_ACESSO = '" + nota.chave + "'"), "1");
    });
}

// ---------------------------------------------------------------- freight

// A price model of the minimum-freight table's category A for general cargo
// on 5 axles at 0,10 R$/kg, and a quote priced from it: for 100 km and
// 1.000 kg the floor of the table (991,31) and the weight freight (100,00).
void DiaDeTrabalho::orcamento()
{
    PRECISA(cadastros);
    etapa("orcamento", [this] {
        const size_t desde = marca();
        cadastra("ActListPrecos", {[](QDialog& e) {
                     Digita(Campo<QLineEdit>(e, "Ed_Descricao"), "Lotação carga geral 5 eixos");
                     Escolhe(Campo<TfFrComboDataset>(e, "Fr_CTe_Categoria_Transp")->cbDataSet,
                             "TRANSPORTE RODOVIÁRIO DE CARGA LOTAÇÃO");
                     Escolhe(Campo<TfFrComboDataset>(e, "Fr_CTe_Tipo_Carregamento")->cbDataSet, "05 - Carga Geral");
                     Escolhe(Campo<TfFrComboDataset>(e, "FrNum_Eixos")->cbDataSet, "5");
                     // The weight rate is the one price typed in this model, so the total of the
                     // quote is made of the floor and the weight freight and can be followed by
                     // hand.
                     Digita(Campo<QWidget>(e, "Ed_Frete_Peso"), "0,10");
                 }},
                 [](QDialog& lista) { EXPECT_GE(LinhaCom(Grade(lista), "Descrição", "Lotação carga geral 5 eixos"), 0); });
        ASSERT_FALSE(valor("SELECT PRECOS_ID FROM PRECOS WHERE DESCRICAO = 'Lotação carga geral 5 eixos'").empty());

        S().roteiro.quando("TfForListCadastro", [this, desde](QDialog& lista) {
            S().roteiro.quando("TfForEditCadastro", [this, desde](QDialog& e) {
                Procura(Campo<TfFrEditCombo>(e, "Fr_Precos"), "Lotação carga geral 5 eixos");
                // Reads a lookup or a number field by its name. The lookup is tried first; a
                // widget of another kind gives "?". The branches all have to return std::string,
                // because the lambda's return type is deduced from them.
                auto texto = [&e](const char* nome) {
                    auto* w = Campo<QWidget>(e, nome);
                    if (auto* f = qobject_cast<TfFrEditCombo*>(w))
                        return f->GetValor_Texto();
                    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
                        return s->text().toStdString();
                    return std::string("?");
                };
                // The category and the rate come from the model chosen above. They are checked
                // before the calculation that uses them.
                EXPECT_EQ(texto("Fr_CTe_Categoria_Transp"), "TRANSPORTE RODOVIÁRIO DE CARGA LOTAÇÃO");
                EXPECT_EQ(texto("Ed_Frete_Peso"), "0,10");
                Procura(Campo<TfFrEditCombo>(e, "Fr_Remetente"), "Cerâmica Campinas Ltda");
                Procura(Campo<TfFrEditCombo>(e, "Fr_Destinatario"), "Distribuidora Carioca S.A.");
                Digita(Campo<QWidget>(e, "Ed_Km_Verif"), "100");
                Digita(Campo<QWidget>(e, "Ed_Peso"), "1000");
                Clica(Campo<QWidget>(e, "BtCalcAutomatico"));
                // the floor is money, as its column: shown with its cents
                EXPECT_EQ(texto("Ed_Valor_Piso_Frete"), "991,31") << mensagensDesde(desde);
                EXPECT_EQ(texto("Ed_Valor_Frete_Peso"), "100,00");
                EXPECT_EQ(texto("Ed_Valor_Total"), "1091,31");
                captura(e, "orcamento_calculado");
                Clica(Botao(e, "Gravar"));
                if (e.isVisible())
                    ADD_FAILURE() << "o orçamento não gravou: " << mensagensDesde(desde);
            });
            Clica(Botao(lista, "Incluir"));
            EXPECT_EQ(Linhas(Grade(lista)), 1);
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListOrcamentos");
        // The query takes the whole table, so this step expects no other quote to be stored yet.
        // The server gives the decimals with a comma and drops trailing zeros, hence 991,31 but
        // 100.
        const auto o = linhas("SELECT VALOR_PISO_FRETE, VALOR_FRETE_PESO FROM ORCAMENTOS");
        ASSERT_EQ(o.size(), 1u) << mensagensDesde(desde);
        EXPECT_EQ(o[0].at("VALOR_PISO_FRETE"), "991,31");
        EXPECT_EQ(o[0].at("VALOR_FRETE_PESO"), "100");
    });
}

// A collection order of the sender's invoice for the recipient, put on a
// pickup manifest of the vehicle, and the manifest printed from its list.
void DiaDeTrabalho::romaneio()
{
    PRECISA(cadastros);
    etapa("romaneio", [this] {
        const size_t desde = marca();
        S().roteiro.quando("TfForListCadastro", [this, desde](QDialog& lista) {
            S().roteiro.quando("TfForEditCadastro", [this, desde](QDialog& e) {
                // The form proposes the number of the order by itself; as the first one it is 1.
                // This is read before anything is typed.
                EXPECT_EQ(Campo<QAbstractSpinBox>(e, "EdNumOrdColeta")->text(), "1");
                Procura(Campo<TfFrEditCombo>(e, "FrCliente"), "Cerâmica Campinas Ltda");
                // The detail window has its own country, state and city for the delivery, filled
                // in the same order as in an address.
                IncluiDetalhe(Campo<QWidget>(e, "FrListOrdColeta_Det"), [](QDialog& d) {
                    Procura(Campo<TfFrEditCombo>(d, "Fr_Destinatario"), "Distribuidora Carioca S.A.");
                    Procura(Campo<TfFrEditCombo>(d, "FrPaises"), "BRASIL");
                    Escolhe(Campo<TfFrComboDataset>(d, "FrUnidadesFederais")->cbDataSet, "RJ");
                    Procura(Campo<TfFrEditCombo>(d, "FrCidades"), "Rio de Janeiro");
                    Digita(Campo<QWidget>(d, "EdNumNF"), "12345");
                    Digita(Campo<QWidget>(d, "EdChaveAcessoNF"), kNFe1);
                    Digita(Campo<QWidget>(d, "EdValorNF"), "15000,00");
                    // The weight of 900 is followed through the rest of the step: in the window
                    // that selects orders, in the weight loaded on the manifest, and on the
                    // printed page.
                    Digita(Campo<QWidget>(d, "Ed_Peso"), "900");
                    Digita(Campo<QWidget>(d, "Ed_Volumes"), "3");
                    Digita(Campo<QWidget>(d, "Ed_Comprimento"), "120");
                    Digita(Campo<QWidget>(d, "Ed_Largura"), "100");
                    Digita(Campo<QWidget>(d, "Ed_Altura"), "80");
                });
                EXPECT_EQ(Linhas(Grade(e, "FrListOrdColeta_Det")), 1) << mensagensDesde(desde);
                Escolhe(Campo<TfFrComboDataset>(e, "FrTipoCarroceria")->cbDataSet, "Fechada/Baú");
                Procura(Campo<TfFrEditCombo>(e, "FrVeiculo"), "Cavalo mecânico Volvo FH");
                Clica(Botao(e, "Gravar"));
                if (e.isVisible())
                    ADD_FAILURE() << "a ordem de coleta não gravou: " << mensagensDesde(desde);
            });
            Clica(Botao(lista, "Incluir"));
            EXPECT_EQ(Linhas(Grade(lista)), 1);
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListOrdColeta");
        ASSERT_EQ(valor("SELECT COUNT(*) FROM ORDCOLETA"), "1") << mensagensDesde(desde);

        // The recipient's depot, where the vehicle leaves from and comes back to.
        cadastra("ActListDestinos", {[](QDialog& e) {
                     Digita(Campo<QLineEdit>(e, "edDesc"), "Depósito Carioca");
                     Escolhe(Campo<TfFrComboDataset>(e, "FrCliForOutros")->cbDataSet, "Cliente");
                     Procura(Campo<TfFrEditCombo>(e, "FrCliente"), "Distribuidora Carioca S.A.");
                     // Choosing the client fills in the address of the depot from the client's
                     // register. Nothing but the description, the kind and the client is typed.
                     EXPECT_EQ(Campo<QLineEdit>(e, "edLogradouro")->text(), "Avenida Rio Branco");
                 }},
                 [](QDialog& lista) { EXPECT_GE(LinhaCom(Grade(lista), "Descrição", "Depósito Carioca"), 0); });
        ASSERT_EQ(valor("SELECT COUNT(*) FROM DESTINOS"), "1") << mensagensDesde(desde);

        S().roteiro.quando("TfForListCadastro", [this, desde](QDialog& lista) {
            S().roteiro.quando("TfForEditCadastro", [this, desde](QDialog& e) {
                Procura(Campo<TfFrEditCombo>(e, "FrVeiculo"), "Cavalo mecânico Volvo FH");
                Procura(Campo<TfFrEditCombo>(e, "FrMotorista"), "José da Silva");
                // Departure and arrival are the same depot, so the trip is there and back. That is
                // what makes two routes out of a single collection order.
                Procura(Campo<TfFrEditCombo>(e, "FrDestinoPartida"), "Depósito Carioca");
                Procura(Campo<TfFrEditCombo>(e, "FrDestinoChegada"), "Depósito Carioca");
                S().roteiro.quando("TfForSeleciona_OrdColeta", [this, desde](QDialog& sel) {
                    QTableView* g = Grade(sel);
                    // The window offers the orders to be collected; the one typed above has to be
                    // the single row before row 0 is clicked.
                    ASSERT_EQ(Linhas(g), 1) << mensagensDesde(desde);
                    EXPECT_EQ(Celula(g, 0, "Remetente"), "Cerâmica Campinas Ltda");
                    EXPECT_EQ(Celula(g, 0, "Peso Total"), "900,00");
                    ClicaLinha(g, 0);
                    Clica(Botao(sel, "Selecionar"));
                });
                Clica(Botao(Campo<QWidget>(e, "FrListOrdColeta"), "Incluir"));
                EXPECT_EQ(Linhas(Grade(e, "FrListOrdColeta")), 1);
                EXPECT_EQ(Campo<QAbstractSpinBox>(e, "EdPesoCarregado")->text(), "900,00");
                // The vehicle was registered with a capacity of 30000 kg, so the 900 kg loaded are
                // within it.
                EXPECT_EQ(Campo<QLabel>(e, "LbStatus")->text(), "Carga dentro dos limites físicos de transporte do veículo");
                // From the depot to the sender and back.
                Clica(Botao(Campo<QWidget>(e, "FrListContViagens"), "Gerar Rotas"));
                QTableView* rotas = Grade(e, "FrListContViagens");
                EXPECT_EQ(Linhas(rotas), 2) << mensagensDesde(desde);
                EXPECT_EQ(Campo<QLineEdit>(e, "EdTotalKmViagem")->text(), "900,000");
                Clica(Botao(e, "Gravar"));
                if (e.isVisible())
                    ADD_FAILURE() << "o romaneio não gravou: " << mensagensDesde(desde);
            });
            Clica(Botao(lista, "Incluir"));
            QTableView* g = Grade(lista);
            ASSERT_EQ(Linhas(g), 1);
            ClicaLinha(g, 0);
            S().roteiro.quando("TfForRelOrdColeta_Saida", [this](QDialog& rel) {
                // The report gets a moment to be laid out before its pages are read.
                Espera(100);
                // The text is taken from the prepared pages, not from a picture of them. The cast
                // to a reference throws if another kind of window turned up. The report belongs to
                // the window, so the text is copied before "Sair" is clicked.
                auto* r = dynamic_cast<TfForRelPadrao&>(rel).Report.get();
                std::string texto;
                for (int i = 0; i < r->prepared().pageCount(); ++i)
                    for (const auto& t : r->prepared().pageTexts(i))
                        texto += t + "\n";
                S().textos["romaneio"] = texto;
                captura(rel, "romaneio_impresso");
                Clica(Botao(rel, "Sair"));
            });
            Clica(Botao(lista, "Imprimir"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListOrdColeta_Saida");
        const std::string& impresso = S().textos["romaneio"];
        for (const char* trecho : {"Cerâmica Campinas Ltda", "Distribuidora Carioca S.A.", "12345", "900,00", "ABC1D23"})
            EXPECT_NE(impresso.find(trecho), std::string::npos) << trecho << " não está no romaneio:\n" << impresso;
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORDCOLETA_SAIDA"), "1") << mensagensDesde(desde);
        // The collection order now points to the manifest it was put on, so the link is stored and
        // not just shown on the form.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORDCOLETA WHERE ORDCOLETA_SAIDA_ID = (SELECT MAX(ORDCOLETA_SAIDA_ID) FROM "
                        "ORDCOLETA_SAIDA)"),
                  "1");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM CONT_VIAGENS WHERE ORDCOLETA_SAIDA_ID > 0"), "2");
        // The list of requested legs is shared with the code that answers the route requests, so
        // it is read under its mutex, held to the end of the step.
        std::lock_guard<std::mutex> trava(S().trechosMutex);
        bool aoRemetente = false;
        // One leg through the sender's street is enough. The address is the one cadastros() typed
        // for that client.
        for (const auto& t : S().trechosPedidos)
            aoRemetente = aoRemetente || t.find("Rua Barão de Jaguara") != std::string::npos;
        EXPECT_TRUE(aoRemetente) << "a rota não passou pelo remetente";
    });
}

// A backup made from the program's screen, a fuel typed after it, and the
// backup restored from the same screen: the fuel is gone, on the server and
// in its list.
void DiaDeTrabalho::backup()
{
    PRECISA(empresa);
    etapa("backup", [this] {
        const size_t desde = marca();
        // Captures nothing, so it can be copied into both handlers and read the log of whichever
        // window is open.
        auto memo = [](QDialog& d) { return Campo<QPlainTextEdit>(d, "MemoProcesso")->toPlainText().toStdString(); };
        S().roteiro.quando("TfForBackup_Restauracao", [this, memo](QDialog& d) {
            // The window opens with the backup selected, so no option has to be clicked in this
            // first pass.
            EXPECT_TRUE(Campo<QRadioButton>(d, "Rb_Backup")->isChecked());
            responde("Deseja Iniciar o Processo de Backup?", mrYes);
            Clica(Botao(d, "Gerar"));
            EXPECT_NE(memo(d).find("BACKUP EFETUADO COM SUCESSO"), std::string::npos) << memo(d);
            Clica(Botao(d, "Sair"));
        });
        comando("ActBackup_Restore");
        ASSERT_TRUE(viu("Backup efetuado com sucesso", desde)) << mensagensDesde(desde);

        // Something typed after the backup is the proof of the restore: it is in the database now
        // and must be gone later. The check that it exists comes first, or its absence at the end
        // would prove nothing.
        cadastra("ActListCombustivel", {[](QDialog& e) { Digita(Campo<QLineEdit>(e, "EdDescricao"), "Biodiesel S10"); }},
                 [](QDialog& lista) { EXPECT_GE(LinhaCom(Grade(lista), "Descrição", "Biodiesel S10"), 0); });
        ASSERT_EQ(valor("SELECT COUNT(*) FROM COMBUSTIVEIS WHERE DESCRICAO = 'Biodiesel S10'"), "1")
            << mensagensDesde(desde);

        // A second mark, so that the success message looked for after the restore is one from the
        // restore.
        const size_t antes = marca();
        S().roteiro.quando("TfForBackup_Restauracao", [this, memo](QDialog& d) {
            Clica(Campo<QRadioButton>(d, "Rb_Restore"));
            auto* grade = Campo<QTableWidget>(d, "StringGrid");
            ASSERT_GE(grade->rowCount(), 1);
            // A table widget may have rows without items, and item() then gives null. This is
            // tested before the text is read.
            ASSERT_NE(grade->item(0, 0), nullptr) << "nenhum backup listado";
            EXPECT_NE(grade->item(0, 0)->text().trimmed(), "");
            // The newest backup comes first: the one just made.
            Mostra(grade);
            // The click goes to the viewport, where a table receives its mouse events, at the
            // centre of the first cell, as the clerk would do it. Setting the current row by code
            // would skip the behaviour being tested.
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualItemRect(grade->item(0, 0)).center());
            Espera();
            EXPECT_EQ(grade->currentRow(), 0);
            responde("Deseja Iniciar o Processo de Restauração?", mrYes);
            Clica(Botao(d, "Restaurar"));
            // The log writes the name of the file in capitals, so the name from the grid is put in
            // capitals too. It proves that the file restored is the one selected.
            EXPECT_NE(memo(d).find("ARQUIVO DE BACKUP: " + grade->item(0, 0)->text().trimmed().toUpper().toStdString()),
                      std::string::npos)
                << memo(d);
            EXPECT_NE(memo(d).find("BACKUP RESTAURADO COM SUCESSO"), std::string::npos) << memo(d);
            captura(d, "backup_restaurado");
            Clica(Botao(d, "Sair"));
        });
        comando("ActBackup_Restore");
        EXPECT_TRUE(viu("Backup restaurado com sucesso", antes)) << mensagensDesde(antes);
        // Measured from the first mark, so an error shown at any point of the step counts, whether
        // in the backup, the typing or the restore.
        EXPECT_FALSE(viu("Ocorreu um erro", desde)) << mensagensDesde(desde);

        // The database is back as it was when the backup was made.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM COMBUSTIVEIS WHERE DESCRICAO = 'Biodiesel S10'"), "0");
        // The list is opened again after the restore, so it reads the restored database. A
        // negative row means the fuel is not shown. The backup was taken at the start of this
        // step, so the records of earlier steps are in it.
        S().roteiro.quando("TfForListCadastro", [](QDialog& lista) {
            EXPECT_LT(LinhaCom(Grade(lista), "Descrição", "Biodiesel S10"), 0) << "o combustível voltou à lista";
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCombustivel");
    });
}

// The company is the one whose CNPJ the clerk types at the login, whatever
// company the client's home remembers (the list's "Selecionar" wrote it);
// the CNPJ of no registered company is refused and the login window stays
// for another.
TEST_F(DiaDeTrabalho, OCNPJDigitadoNoLoginEscolheAEmpresa)
{
    PRECISA(empresa);
    Sessao& s = S();
    const int primeira = EmpresaId;
    ASSERT_GT(primeira, 0);
    // The precondition of the test: the client's own file remembers the first company. Without
    // this the login below would not show that the typed number wins.
    EXPECT_EQ(LeArqLogin().ReadString(kSecaoArqLogin, "EMP_SEL", ""), std::to_string(primeira));
    // A branch of the carrier, registered on the server.
    const nlohmann::json corpo{{"NOME", "Transportes Serra Azul Filial Sul"}, {"CNPJ", "12345678000276"},
                               {"ID_INTERNO", 2}, {"HABILITAR_CONTAB", "S"}};
    // The branch is posted to the server directly, as the way a company is typed was already
    // covered by empresa().
    auto r = s.srv->post("/datasnap/rest/TfSMEmpresas/Empresas", corpo.dump());
    ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
    const int filial = std::stoi(valor("SELECT EMPRESAS_ID FROM EMPRESAS WHERE CNPJ = '12345678000276'"));

    // Logs in again through the login window, typing each CNPJ in turn until one is taken.
    auto login = [this](const std::vector<QString>& cnpjs) {
        const size_t antes = marca();
        auto* janela = new TfForLoginSistema;
        S().roteiro.quando("TfForLoginSistema", [&](QDialog& d) {
            for (const QString& cnpj : cnpjs) {
                Digita(Campo<QLineEdit>(d, "edCNPJ"), cnpj);
                Digita(Campo<QLineEdit>(d, "EdUsuario"), "ADMIN");
                Digita(Campo<QLineEdit>(d, "EdSenha"), "segredo-1");
                Clica(Botao(d, "Entrar"));
                if (!d.isVisible())
                    break;
                captura(d, "login_recusado");
            }
        });
        Dialogos().ExibeModal(*janela);
        // The outcome is read from the window before it is deleted.
        const bool entrou = janela->Acao == acaoLogin;
        delete janela;
        // An EXPECT and not an ASSERT, because this lambda returns a value and googletest's fatal
        // checks can be used just in functions that return void.
        EXPECT_TRUE(entrou) << mensagensDesde(antes);
        return mensagensDesde(antes);
    };
    // The number is typed with its punctuation here and as bare digits further down, so both ways
    // of writing it are tried.
    login({"12.345.678/0002-76"});
    EXPECT_EQ(EmpresaId, filial) << "a empresa lembrada venceu o CNPJ digitado";
    // The panel shows the company's internal number with three digits: the 2 registered above
    // appears as 002.
    EXPECT_EQ(fForPrincipal->TextoPainel(1), "002 - Transportes Serra Azul Filial Sul");

    // The first number belongs to no company and is refused, with a message that repeats it as
    // typed; the second is taken in the same window. This also puts the session back on the first
    // company, which the tests after this one work with.
    const std::string vistas = login({"11.444.777/0001-61", "12345678000195"});
    EXPECT_NE(vistas.find("Nenhuma empresa cadastrada com o CNPJ/CPF 11.444.777/0001-61"), std::string::npos)
        << vistas;
    EXPECT_EQ(EmpresaId, primeira);
    EXPECT_EQ(fForPrincipal->TextoPainel(1), "001 - Transportes Serra Azul Ltda");
}

// Each test below runs one step, and the step asks for the ones it needs, so a test can also be
// run alone. In a full run googletest follows the order written here within the suite, and that
// order matters: the clone expects to be the second CT-e, so its test stays before the quick entry
// and the NF-e import.
TEST_F(DiaDeTrabalho, EmpresaDigitadaSelecionadaComSeuAmbiente) { empresa(); }
TEST_F(DiaDeTrabalho, ClientesVeiculoEMotoristaDigitados) { cadastros(); }
TEST_F(DiaDeTrabalho, CTeDigitadoNaTelaEEmitido) { cteDigitado(); }
TEST_F(DiaDeTrabalho, CTeClonadoEditadoEEmitidoDeNovoSemLinhasVazias) { cteClonado(); }
TEST_F(DiaDeTrabalho, CTeDaInclusaoRapidaComICMSDe12PorCento) { cteAssistente(); }
TEST_F(DiaDeTrabalho, MDFeMontadoEmitidoEEncerrado) { mdfe(); }
TEST_F(DiaDeTrabalho, TituloAReceberComContaECarteiraDoBanco) { receber(); }
TEST_F(DiaDeTrabalho, RemessaCNAB240ComoOExemploDoBancoERetornoQueBaixa) { remessa(); }
TEST_F(DiaDeTrabalho, NFeLidaNumCTeComSeusClientesEProduto) { nfeLida(); }
TEST_F(DiaDeTrabalho, OrcamentoPeloModeloDePrecosComOPisoDaTabela) { orcamento(); }
TEST_F(DiaDeTrabalho, OrdemDeColetaNumRomaneioImpresso) { romaneio(); }
TEST_F(DiaDeTrabalho, BackupRestauradoPelaTela) { backup(); }

} // namespace trandor::client::teste
