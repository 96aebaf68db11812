// The sub-record editors of the MDF-e edit screen offscreen against the real
// server: the rules of each editor as a table of cases, an including editor
// left without saving that takes its row (and the unloading municipality's
// documents) away, read-only editors, and the drivers taken from the
// register.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "client/cte/uLeituraCampos.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uFrPessoa_J_F.h"
#include "client/framework/uFrRegional.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uGridDBView.h"
#include "client/framework/uNavBar.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uForEditMDFe.h"
#include "client/mdfe_cteos/uForEditMDFeDetalhe.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/mdfe_cteos/MDFeFontesTeste.h"
#include "tests/client/shell/ClienteTeste.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using Json = nlohmann::ordered_json;
namespace pd = platform::dataset;

namespace {

// An access key of 43 given digits followed by its check digit.
// The first 43 digits of a CT-e key (model 57 at positions 21-22).
const std::string kChaveCTe43 = std::string(20, '3') + "57" + std::string(21, '3');

std::string ComDigito(std::string k)
{
    int soma = 0, peso = 2;
    for (auto it = k.rbegin(); it != k.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int dv = 11 - soma % 11;
    return k + std::to_string(dv >= 10 ? 0 : dv);
}

class SubRegistrosMDFe : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        EmpresaId = NovaEmpresaTeste(*srv);
        dm = std::make_unique<TfDmMDFe>();
        dm->SetFontes(&fontes, &fontes);
        tela = std::make_unique<TfForEditMDFe>(dm.get());
        tela->Incluir();
        tela->Show();
    }
    void TearDown() override
    {
        tela.reset();
        dm.reset();
        ClienteTeste::TearDown();
    }
    // The first message of a save of the editor (empty: saved without one).
    std::string grava(TfForEditMDFeDetalhe& e)
    {
        dialogos.mensagens.clear();
        e.Gravar();
        return dialogos.mensagens.empty() ? std::string() : dialogos.mensagens.front().texto;
    }

    TFontesMDFeTeste fontes;
    std::unique_ptr<TfDmMDFe> dm;
    std::unique_ptr<TfForEditMDFe> tela;
};

} // namespace

TEST_F(SubRegistrosMDFe, RegrasDosEditores)
{
    struct Caso {
        std::string editor;
        std::function<void(TfForEditMDFeDetalhe&)> preenche;
        std::string mensagem;   // empty: saved
    };
    auto txt = [](TfForEditMDFeDetalhe& e, const char* n, const char* v) { e.findChild<QLineEdit*>(n)->setText(v); };
    auto val = [](TfForEditMDFeDetalhe& e, const char* n, double v) { e.findChild<TCurrencyEdit*>(n)->setValue(v); };
    auto pessoaF = [](TfForEditMDFeDetalhe& e) {
        e.findChild<TfFrPessoa_J_F*>("FrTipoPessoa")->cbTipoPessoa->setCurrentIndex(1);
    };
    const std::vector<Caso> casos = {
        {"InfPercurso", [](auto&) {}, "UF não informado."},
        {"InfPercurso", [](auto& e) { e.template findChild<TfFrComboDataset*>("FrUF")->SetValor(pd::Value(int64_t{13})); }, ""},
        {"InfMunicipiosC", [](auto&) {}, "UF não informado."},
        {"Seguro", [](auto&) {}, "Seguradora não informado."},
        {"CIOT", [&](auto& e) { txt(e, "Ed_NumeroCIOT", "  "); }, "Número CIOT Contém somente espaços."},
        {"CIOT", [&](auto& e) { txt(e, "Ed_NumeroCIOT", "123456789012"); }, ""},
        {"ValePedagio", [&](auto& e) { val(e, "Ed_ValorVale", 0); }, "VALOR_VALE inválido ou não informado."},
        {"ValePedagio", [&](auto& e) { pessoaF(e); val(e, "Ed_ValorVale", 35.1); }, ""},
        // A document's key: given, of 44 digits with its check digit, once in the manifest.
        {"InfDoc", [](auto&) {}, "Chave de Acesso Está vazio."},
        {"InfDoc", [&](auto& e) { txt(e, "Ed_Chave", (std::string(43, '3') + "7").c_str()); },   // digit 6
         "Chave de Acesso inválido ou não informado."},
        {"InfDoc", [&](auto& e) { txt(e, "Ed_Chave", "3524031234567800019558001000000042100000042X"); },
         "Chave de Acesso inválido ou não informado."},
        {"InfDoc", [&](auto& e) { txt(e, "Ed_Chave", ComDigito(std::string(43, '3')).c_str()); },
         "Chave de Acesso: a chave de acesso é de modelo 33, não de NF-e (modelo 55) ou CT-e (modelo 57)."},
        {"InfDoc", [&](auto& e) { txt(e, "Ed_Chave", ComDigito(kChaveCTe43).c_str()); }, ""},
        {"InfDoc", [&](auto& e) { txt(e, "Ed_Chave", ComDigito(kChaveCTe43).c_str()); },
         "Chave de Acesso já informada neste manifesto."},
        {"Pg_Oper_Comp", [&](auto& e) { txt(e, "Ed_Desc_Componente", "x"); val(e, "Ed_Valor_Componente", 1); },
         "Tipo de Componente não informado."},
    };
    // The parents of the documents and of the components.
    for (auto [t, chave] : {std::pair{dm->FDMemTableMDFeInfMunicipiosD.get(), "INFMUNICIPIOSCD_ID"},
                            std::pair{dm->FDMemTablePg_Oper_InfPag.get(), "PG_OPER_INFPAG_ID"}}) {
        t->append();
        t->fieldByName(chave).setInteger(-1);
        t->fieldByName("MANIFESTO_ID").setInteger(0);
        t->post();
    }
    for (const auto& c : casos) {
        SCOPED_TRACE(c.editor + ": " + c.mensagem);
        auto e = CriaEditorMDFe(c.editor, *dm, tela.get());
        e->Incluir();
        EXPECT_EQ(cte_campos::Int(e->Tabela, e->Chave), e->IdTemp);
        c.preenche(*e);
        EXPECT_EQ(grava(*e), c.mensagem) << dialogos.resumo();
        const int id = e->IdTemp;
        e->Finaliza();
        // A saved row stays; a refused one goes with its editor.
        EXPECT_EQ(e->Tabela.locate({e->Chave}, {pd::Value(int64_t{id})}), c.mensagem.empty());
    }
    auto& vale = *dm->FDMemTableMDFeValePedagio;
    ASSERT_EQ(vale.recordCount(), 1);
    EXPECT_EQ(cte_campos::Txt(vale, "TIPO_PESSOA"), "F");
    EXPECT_EQ(cte_campos::Int(vale, "NUM_COMPROVANTE"), 0);   // number 0 passes
}

// An unloading municipality left without saving takes its documents away;
// a read-only editor keeps its row and cannot save.
TEST_F(SubRegistrosMDFe, DescargaAbandonadaLevaSeusDocumentos)
{
    auto mun = CriaEditorMDFe("InfMunicipiosD", *dm, tela.get());
    mun->Incluir();
    const int idMun = mun->IdTemp;
    for (int i = 0; i < 2; ++i) {
        auto doc = CriaEditorMDFe("InfDoc", *dm, mun.get());
        doc->Incluir();
        doc->findChild<QLineEdit*>("Ed_Chave")->setText(QString::fromStdString(ComDigito(std::string(20, char('1' + i)) + "57" + std::string(21, char('1' + i)))));
        EXPECT_EQ(grava(*doc), "");
        doc->Finaliza();
    }
    auto& docs = *dm->FDMemTableMDFeInfDoc;
    EXPECT_EQ(docs.recordCount(), 2);
    for (docs.first(); !docs.eof(); docs.next())
        EXPECT_EQ(cte_campos::Int(docs, "INFMUNICIPIOSCD_ID"), idMun);
    mun->Finaliza();
    EXPECT_EQ(dm->FDMemTableMDFeInfMunicipiosD->rawRowCount(), 0);
    EXPECT_EQ(docs.rawRowCount(), 0);

    // Read-only: "Gravar" off, the nested lists without include and delete.
    auto pag = CriaEditorMDFe("Pg_Oper_InfPag", *dm, tela.get());
    pag->Incluir();
    pag->PermitidoEditar = false;
    pag->Show();
    EXPECT_FALSE(pag->nbiGravar->isEnabled());
    for (auto* l : pag->Listas) {
        l->ApplicationEventsIdle();
        EXPECT_FALSE(l->nbiInc->isEnabled());
        EXPECT_EQ(l->nbiEdit->Caption().toStdString(), "Visualizar");
    }
}

// Drivers come from the register in selection order; one the register no
// longer finds is left out; deleting without permission is refused.
TEST_F(SubRegistrosMDFe, MotoristasDoCadastro)
{
    tela->SelecionaMotoristas = [] { return std::vector<int>{11, 99, 12}; };
    tela->LocalizaMotorista = [](int id) -> std::optional<std::pair<std::string, std::string>> {
        if (id == 99)
            return std::nullopt;
        return std::pair{"Motorista " + std::to_string(id), "5299822472" + std::to_string(id % 10)};
    };
    tela->IncluiMotoristas();
    auto& m = *dm->FDMemTableMDFeMotorista;
    ASSERT_EQ(m.recordCount(), 2);
    m.first();
    EXPECT_EQ(cte_campos::Int(m, "MODALROD_MOTORISTAM_ID"), -1);
    EXPECT_EQ(cte_campos::Int(m, "MOTORISTAS_ID"), 11);
    EXPECT_EQ(cte_campos::Txt(m, "MOTORISTA_NOME"), "Motorista 11");
    m.next();
    EXPECT_EQ(cte_campos::Int(m, "MODALROD_MOTORISTAM_ID"), -2);
    EXPECT_EQ(cte_campos::Int(m, "MOTORISTAS_ID"), 12);
    ExcluiSelecionadosMDFe(*tela->Fr_List_Motoristas, false, [](int) { return true; });
    EXPECT_TRUE(dialogos.viuMensagem("Não é permitido excluir este registro!")) << dialogos.resumo();
    EXPECT_EQ(m.recordCount(), 2);
}

// The rows taken from the CT-e list and from the endorsements list.
TEST_F(SubRegistrosMDFe, BuscarChaveCTeEAverbacao)
{
    auto& mun = *dm->FDMemTableMDFeInfMunicipiosD;
    mun.append();
    mun.fieldByName("INFMUNICIPIOSCD_ID").setInteger(-1);
    mun.fieldByName("MANIFESTO_ID").setInteger(0);
    mun.post();
    std::vector<Json> ctes;
    for (int i = 1; i <= 3; ++i)
        ctes.push_back({{"CONHECIMENTO_ID", i}, {"CHAVE_ACESSO", std::string(44, char('0' + i))},
                        {"PESO_CARGA", "10,5000"}, {"VAL_CARGA", "100,00"}});
    tela->edValorCarga->setValue(7);
    BuscarChaveCTe(*dm, ctes);
    auto& docs = *dm->FDMemTableMDFeInfDoc;
    ASSERT_EQ(docs.recordCount(), 3);
    int esperado = -1;
    for (docs.first(); !docs.eof(); docs.next(), --esperado) {
        EXPECT_EQ(cte_campos::Int(docs, "INFDOCMANIFESTO_ID"), esperado);
        EXPECT_EQ(cte_campos::Int(docs, "INFMUNICIPIOSCD_ID"), -1);
        EXPECT_EQ(cte_campos::Txt(docs, "COD_BARRA"), "");
        EXPECT_EQ(cte_campos::Moeda(docs, "VALOR_CARGA").toDouble(), 100.0);
    }
    EXPECT_DOUBLE_EQ(tela->edValorCarga->value(), 7);   // until recalculated
    EXPECT_EQ(dm->DbState, trandor::dbsIncluindo);   // the module's state is given back
    // Taken again with a new one: only the new one is added, the others are named.
    dialogos.mensagens.clear();
    BuscarChaveCTe(*dm, {ctes[0], Json{{"CONHECIMENTO_ID", 4}, {"CHAVE_ACESSO", std::string(44, '4')},
                                       {"PESO_CARGA", "1,0000"}, {"VAL_CARGA", "1,00"}},
                         ctes[2]});
    EXPECT_EQ(docs.rawRowCount(), 4);
    ASSERT_EQ(dialogos.mensagens.size(), 1u) << dialogos.resumo();
    EXPECT_EQ(dialogos.mensagens[0].texto, "Os CT-e destas chaves já estão no manifesto e não foram incluídos de novo:\r" +
                                               std::string(44, '1') + "\r" + std::string(44, '3'));

    // Insurer 5 is in the register (its policy fills an empty one); 77 is not.
    BuscarAverbacao(*dm, {Json{{"SEGURADORA_ID", 5}, {"APOLICE", ""}, {"AVERBACAO", "AV1"}},
                          Json{{"SEGURADORA_ID", 77}, {"APOLICE", "P2"}, {"AVERBACAO", "AV2"}}});
    auto& s = *dm->FDMemTableMDFeSeguro;
    ASSERT_EQ(s.recordCount(), 2);
    s.first();
    EXPECT_EQ(cte_campos::Txt(s, "APOLICE"), "99887766");
    EXPECT_EQ(cte_campos::Txt(s, "CNPJ_SEGURADORA"), "33.041.062/0001-09");
    s.next();
    EXPECT_EQ(cte_campos::Int(s, "SEGURADORA_ID"), 77);
    EXPECT_EQ(cte_campos::Txt(s, "NOME_SEGURADORA"), "");
    EXPECT_EQ(cte_campos::Txt(s, "APOLICE"), "P2");
}

// A new loading municipality starts on the manifest's "UF Carga", a new
// unloading one on its "UF Descarga".
TEST_F(SubRegistrosMDFe, MunicipioComecaNaUFDoManifesto)
{
    tela->Fr_UFCarga->SetValor(pd::Value(int64_t{20}));
    tela->Fr_UFDescarga->SetValor(pd::Value(int64_t{19}));
    for (auto [editor, uf] : {std::pair{"InfMunicipiosC", 20}, std::pair{"InfMunicipiosD", 19}}) {
        auto e = CriaEditorMDFe(editor, *dm, tela.get());
        e->Incluir();
        EXPECT_EQ(cte_campos::Int(e->Tabela, "ESTADOS_ID"), uf) << editor;
        e->Finaliza();
    }
}

// A loading or unloading municipality included on the screen shows its state
// and name in the list at once, as the manifest reopened shows them.
TEST_F(SubRegistrosMDFe, MunicipioIncluidoApareceNaListaComUFENome)
{
    tela->show();
    QApplication::processEvents();
    const std::string uf = SqlTeste(*srv, "SELECT FIRST 1 ESTADOS_ID FROM ESTADOS WHERE UF = 'SP'");
    const std::string cidade = SqlTeste(*srv, "SELECT FIRST 1 MUNICIPIOS_ID FROM MUNICIPIOS WHERE ESTADOS_ID = " + uf +
                                                  " AND COD_MUNICIPIO = 3509502");
    ASSERT_FALSE(cidade.empty());
    for (TfFrListPadrao* lista : {tela->FrListMDFeInfMunicipiosC, tela->FrListMDFeInfMunicipiosD}) {
        SCOPED_TRACE(lista->objectName().toStdString());
        dialogos.aoExibirForm = [&](QDialog& d) {
            auto* e = dynamic_cast<TfForEditMDFeDetalhe*>(&d);
            if (!e) return int(QDialog::Rejected);
            d.show();
            QApplication::processEvents();
            auto* reg = e->findChild<TfFrRegional*>("FrRegional");
            if (!reg) return int(QDialog::Rejected);
            reg->FrUnidadesFederais->SetValor(pd::Value(int64_t{std::stoi(uf)}));
            reg->FrCidades->SetValor(cidade);
            QTest::mouseClick(e->nbiGravar, Qt::LeftButton);
            return int(QDialog::Accepted);
        };
        QTest::mouseClick(lista->nbiInc, Qt::LeftButton);
        QApplication::processEvents();
        QTableView* t = lista->fFrDbGrid->GridDBView->tabela();
        ASSERT_EQ(t->model()->rowCount(), 1) << dialogos.resumo();
        QStringList linha;
        for (int c = 0; c < t->model()->columnCount(); ++c) linha << t->model()->index(0, c).data().toString();
        EXPECT_TRUE(linha.contains("SP")) << linha.join(" | ").toStdString();
        EXPECT_TRUE(linha.contains("Campinas")) << linha.join(" | ").toStdString();
        EXPECT_TRUE(linha.contains("3509502")) << linha.join(" | ").toStdString();
    }
    dialogos.aoExibirForm = {};
}
