// The clerk's day through the real windows: registers, documents typed,
// emitted at the stub authority and printed, finance, freight and the
// backup, every step with keystrokes and clicks on what the screen shows,
// and each checked against what the screen shows and the server stored.
#include "tests/client/app/DiaDeTrabalho.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>

#include <filesystem>

#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uGridDBView.h"
#include "client/shell/uForPrincipal.h"
#include "client/shell/uGlobais.h"

namespace trandor::client::teste {

namespace fs = std::filesystem;

namespace {

void DiaDeTrabalhoCaptura(QWidget& w, const std::string& n);

// The grid of a list screen or of a detail list frame.
QTableView* Grade(QWidget& raiz, const char* frame = nullptr)
{
    QWidget* dono = frame ? raiz.findChild<QWidget*>(frame) : &raiz;
    if (!dono)
        return nullptr;
    auto* g = dono->findChild<TGridDBView*>();
    return g ? g->tabela() : nullptr;
}

// An address typed in the address screen that "Incluir" of the list opens.
void Endereco(QDialog& d, const QString& cep, const QString& rua, const QString& numero, const QString& bairro,
              const QString& uf, const QString& cidade)
{
    if (auto* tipo = Campo<TfFrComboDataset>(d, "FrTipoEndereco"); tipo && tipo->isVisible())
        Escolhe(tipo->cbDataSet, "Principal");
    Digita(Campo<QLineEdit>(d, "edCEP"), cep);
    Digita(Campo<QLineEdit>(d, "edLogradouro"), rua);
    Digita(Campo<QLineEdit>(d, "edNumero"), numero);
    Digita(Campo<QLineEdit>(d, "edBairro"), bairro);
    Procura(Campo<TfFrEditCombo>(d, "FrPaises"), "BRASIL");
    Escolhe(Campo<TfFrComboDataset>(d, "FrUnidadesFederais")->cbDataSet, uf);
    Procura(Campo<TfFrEditCombo>(d, "FrCidades"), cidade);
    DiaDeTrabalhoCaptura(d, "endereco_antes_gravar");
    Clica(Botao(d, "Gravar"));
}

void DiaDeTrabalhoCaptura(QWidget& w, const std::string& n)
{
    w.grab().save(QString::fromStdString("/tmp/h49/" + n + ".png"));
}

} // namespace

// ---------------------------------------------------------------- the company

void DiaDeTrabalho::empresa()
{
    entra();
    if (!S().feitas.count("entra"))
        FAIL() << "o programa não entrou";
    etapa("empresa", [this] {
        Sessao& s = S();
        s.roteiro.quando("TfForListCadastro", [this](QDialog& lista) {
            S().roteiro.quando("TfForEditCadastro", [](QDialog& e) {
                Escolhe(Campo<TfFrComboDataset>(e, "Fr_RegimeTributario")->cbDataSet, "Regime Normal");
                Digita(Campo<QLineEdit>(e, "edCNPJ"), "12345678000195");
                Digita(Campo<QLineEdit>(e, "edNome"), "Transportes Serra Azul Ltda");
                Digita(Campo<QLineEdit>(e, "edNomeFan"), "Serra Azul");
                S().roteiro.quando("TfForEditCadastro", [](QDialog& end) {
                    Endereco(end, "01310100", "Avenida Paulista", "1000", "Bela Vista", "SP", "São Paulo");
                });
                Clica(Botao(*Campo<QWidget>(e, "fFrListEnderecos"), "Incluir"));
                Digita(Campo<QLineEdit>(e, "edFone"), "1133334444");
                Digita(Campo<QLineEdit>(e, "edInscEst"), "111222333444");
                Digita(Campo<QLineEdit>(e, "edRNTRC"), "12345678");
                DiaDeTrabalhoCaptura(e, "empresa_antes_gravar");
                Clica(Botao(e, "Gravar"));
            });
            Clica(Botao(lista, "Incluir"));
            QTableView* g = Grade(lista);
            const int linha = LinhaCom(g, "Nome", "Transportes Serra Azul Ltda");
            ASSERT_GE(linha, 0) << "a empresa gravada não está na lista";
            EXPECT_EQ(Celula(g, linha, "Município"), "São Paulo");
            ClicaLinha(g, linha);
            Clica(Botao(lista, "Selecionar"));
        });
        comando("ActListEmpresas");
        ASSERT_GT(EmpresaId, 0) << mensagensDesde(0);
        EXPECT_EQ(valor("SELECT CNPJ FROM EMPRESAS WHERE EMPRESAS_ID = " + std::to_string(EmpresaId)),
                  "12345678000195");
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
            S().roteiro.quando("TfForSelecionaCertificado", [](QDialog& sel) {
                QTableView* g = sel.findChild<QTableView*>();
                ASSERT_GT(Linhas(g), 0) << "nenhum certificado na pasta";
                ClicaLinha(g, 0);
                Clica(Botao(sel, "Selecionar"));
            });
            Clica(Campo<QWidget>(c, "BtPesquisaCert"));
            EXPECT_EQ(Campo<QLineEdit>(c, "edRazaoSocial")->text(), "TRANSPORTES SERRA AZUL LTDA");
            Clica(Botao(c, "Gravar"));
        });
        fs::create_directories(s.exportacoes);
        comando("ActConfigCert");
        EXPECT_EQ(valor("SELECT I.CAPTION FROM EMPRESAS_CONFIG C JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = C.AMBIENTE_ID"
                        " WHERE C.EMPRESAS_ID = " + std::to_string(EmpresaId)),
                  "Homologação")
            << mensagensDesde(0);
    });
}

// ---------------------------------------------------------------- registers

namespace {

struct Parte {
    QString cnpj, nome, fantasia, ie, fone;
    QString cep, rua, numero, bairro, uf, cidade;
};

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
    S().roteiro.quando("TfForListCadastro", [&](QDialog& lista) {
        for (const auto& p : preenche) {
            S().roteiro.quando("TfForEditCadastro", [&](QDialog& e) {
                p(e);
                if (e.isVisible())
                    Clica(Botao(e, "Gravar"));
            });
            Clica(Botao(lista, "Incluir"));
        }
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
        const std::vector<Parte> partes = {
            {"11222333000181", "Cerâmica Campinas Ltda", "Cerâmica Campinas", "244111222110", "1932321000",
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
                Clica(Botao(*Campo<QWidget>(e, "fFrListEnderecos"), "Incluir"));
                EXPECT_EQ(Linhas(Grade(e, "fFrListEnderecos")), 1);
            });
        cadastra("ActListClientes", clientes, [](QDialog& lista) {
            QTableView* g = Grade(lista);
            for (const char* nome : {"Cerâmica Campinas Ltda", "Distribuidora Carioca S.A."})
                EXPECT_GE(LinhaCom(g, "Nome", QString::fromUtf8(nome)), 0) << nome << " não está na lista";
        });
        for (const Parte& p : partes) {
            const std::string id = valor("SELECT CLIENTES_ID FROM CLIENTES WHERE CNPJ = '" + p.cnpj.toStdString() + "'");
            ASSERT_FALSE(id.empty()) << p.nome.toStdString() << " não foi gravado";
            S().ids["cliente:" + p.fantasia.toStdString()] = std::stoi(id);
            EXPECT_EQ(valor("SELECT FONE FROM CLIENTES WHERE CLIENTES_ID = " + id), p.fone.toStdString());
            EXPECT_EQ(valor("SELECT CEP FROM ENDERECO WHERE CLIENTES_ID = " + id), p.cep.toStdString());
        }

        // The vehicle, with its RENAVAM typed.
        cadastra("ActListVeiculosAssoc", {[](QDialog& e) {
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
                     Digita(Campo<QWidget>(e, "edCapacKg"), "30000");
                     Digita(Campo<QWidget>(e, "edCapacM3"), "90");
                 }},
                 [](QDialog& lista) {
                     QTableView* g = Grade(lista);
                     const int l = LinhaCom(g, "Placa", "ABC1D23");
                     ASSERT_GE(l, 0) << "o veículo não está na lista";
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
                     S().roteiro.quando("TfForEditCadastro", [](QDialog& end) {
                         Endereco(end, "02011000", "Rua Voluntários da Pátria", "900", "Santana", "SP", "São Paulo");
                     });
                     Clica(Botao(*Campo<QWidget>(e, "fFrListEnderecos"), "Incluir"));
                 }},
                 [](QDialog& lista) { EXPECT_GE(LinhaCom(Grade(lista), "Nome", "José da Silva"), 0); });
        const std::string motorista = valor("SELECT MOTORISTAS_ID FROM MOTORISTAS WHERE CPF = '12345678909'");
        ASSERT_FALSE(motorista.empty()) << "o motorista não foi gravado";
        S().ids["motorista"] = std::stoi(motorista);
        EXPECT_EQ(valor("SELECT FONE_1 FROM MOTORISTAS WHERE MOTORISTAS_ID = " + motorista), "11987654321");
    });
}

TEST_F(DiaDeTrabalho, EmpresaDigitadaSelecionadaComSeuAmbiente) { empresa(); }
TEST_F(DiaDeTrabalho, ClientesVeiculoEMotoristaDigitados) { cadastros(); }

} // namespace trandor::client::teste
