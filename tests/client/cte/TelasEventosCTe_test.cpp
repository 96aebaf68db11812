// The lists of the correction letters and of the proofs of delivery: the
// items offered by the current row's status, against the real server; the
// letter editor's key rules.
#include "tests/client/cte/BaseCTeTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QTimer>
#include <QToolButton>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <map>

#include "client/cte/uDmCTe_Carta_Correcao.h"
#include "client/cte/uDmCTe_Comp_Entrega.h"
#include "client/cte/uForListCTe_Carta_Correcao.h"
#include "client/cte/uForListCTe_Comp_Entrega.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uEditores.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uFrLogotipo.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

class TelasEventosCTe : public BaseCTeTeste {
protected:
    // Selects the grid row whose key is `id`.
    static void seleciona(TfForListPadrao& lista, platform::dataset::Dataset& t, const char* chave, int id)
    {
        for (int i = 0; i < t.rawRowCount(); ++i) {
            t.setRecNo(i + 1);
            if (cte_campos::Int(t, chave) == id) {
                lista.fFrDbGrid->GridDBView->selecionaLinha(i);
                lista.ApplicationEventsIdle();
                return;
            }
        }
        ADD_FAILURE() << id << " not in the list";
    }
};

} // namespace

TEST_F(TelasEventosCTe, ListaDeCartasPorStatus)
{
    struct Caso {
        std::string letra;
        const char* edicao;
        bool deletar, emitir, imprimir;
    };
    const std::vector<Caso> casos = {{"", "Editar", true, true, false},
                                     {"E", "Visualizar", false, false, true},
                                     {"X", "Editar", false, true, false}};
    TfDmCTe_Carta_Correcao carta(dm.get());
    std::vector<int> ids;
    for (const auto& c : casos) {
        carta.ConsultarCTe_Carta_Correcao(0);
        carta.Incluir();
        carta.FDMemTableCTe_Carta_Correcao->fieldByName("CHAVE").setValue(cte_teste::ChaveNFe(1));
        ASSERT_TRUE(carta.Gravar()) << dialogos.resumo();
        ids.push_back(std::stoi(sql("SELECT MAX(CARTA_CORR_CTE_ID) FROM CARTA_CORR_CTE")));
        executa("UPDATE CARTA_CORR_CTE SET C_STATUS = " + (c.letra.empty() ? std::string("NULL") : "'" + c.letra + "'") +
                " WHERE CARTA_CORR_CTE_ID = " + std::to_string(ids.back()));
    }
    TfForListCTe_Carta_Correcao lista(&carta);
    lista.Show();
    for (std::size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE("letra '" + casos[i].letra + "'");
        seleciona(lista, *carta.FDMemTableCTe_Carta_Correcao, "CARTA_CORR_CTE_ID", ids[i]);
        EXPECT_EQ(lista.nbiEdit->Caption().toStdString(), casos[i].edicao);
        EXPECT_EQ(lista.nbiDel->isEnabled(), casos[i].deletar);
        EXPECT_EQ(lista.nbiEmitir->isEnabled(), casos[i].emitir);
        EXPECT_EQ(lista.nbiImpEvento->isEnabled(), casos[i].imprimir);
    }
    const auto vazia = HabilitacaoCarta(false, "");
    EXPECT_FALSE(vazia.editar || vazia.deletar || vazia.emitir || vazia.imprimir);
}

TEST_F(TelasEventosCTe, ListaDeComprovantesPorStatus)
{
    struct Caso {
        std::string letra;
        const char* edicao;
        bool deletar, emitir, impEvento, cancelar, impEveCanc;
    };
    const std::vector<Caso> casos = {{"", "Editar", true, true, false, false, false},
                                     {"E", "Visualizar", false, false, true, true, false},
                                     {"C", "Visualizar", false, false, true, false, true},
                                     {"X", "Editar", false, true, false, false, false}};
    TfDmCTe_Comp_Entrega comp(dm.get());
    std::vector<int> ids;
    for (const auto& c : casos) {
        comp.ConsultarCTe_Comp_Entrega(0);
        comp.Incluir();
        comp.FDMemTableCTe_Comp_Entrega->fieldByName("CHAVE_ACESSO").setValue(cte_teste::ChaveNFe(1));
        ASSERT_TRUE(comp.Gravar()) << dialogos.resumo();
        ids.push_back(comp.Id_Retorno);
        executa("UPDATE COMP_ENTREGA SET C_STATUS = " + (c.letra.empty() ? std::string("NULL") : "'" + c.letra + "'") +
                " WHERE COMP_ENTREGA_ID = " + std::to_string(ids.back()));
    }
    TfForListCTe_Comp_Entrega lista(&comp);
    lista.Show();
    for (std::size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE("letra '" + casos[i].letra + "'");
        seleciona(lista, *comp.FDMemTableCTe_Comp_Entrega, "COMP_ENTREGA_ID", ids[i]);
        const auto& c = casos[i];
        EXPECT_EQ(lista.nbiEdit->Caption().toStdString(), c.edicao);
        EXPECT_EQ(lista.nbiDel->isEnabled(), c.deletar);
        EXPECT_EQ(lista.nbiEmitir->isEnabled(), c.emitir);
        EXPECT_EQ(lista.nbiImpEvento->isEnabled(), c.impEvento);
        EXPECT_EQ(lista.nbiCancelar->isEnabled(), c.cancelar);
        EXPECT_EQ(lista.nbiImpEveCanc->isEnabled(), c.impEveCanc);
    }
}

TEST_F(TelasEventosCTe, ChaveDaCartaNoEditor)
{
    const std::string chave = importaAutorizado(5401);
    TfDmCTe_Carta_Correcao carta(dm.get());
    carta.ConsultarCTe_Carta_Correcao(0);
    carta.Incluir();
    carta.NovaLinha(0, "Natureza", 0, "X");
    carta.FDMemTableCTe_Carta_Correcao->fieldByName("CHAVE").setValue(chave);
    ASSERT_TRUE(carta.Gravar());   // a letter of the key with one line
    TfForEditCTe_CartaCorrecao editor(&carta);
    editor.Incluir();
    // An empty key and a short key are refused by the rules; nothing is saved.
    for (const std::string& k : {std::string(), chave.substr(0, 43)}) {
        dialogos.mensagens.clear();
        editor.edChave->setText(QString::fromStdString(k));
        editor.Gravar();
        EXPECT_NE(dialogos.resumo().find("Chave de Acesso CT-e"), std::string::npos) << dialogos.resumo();
        EXPECT_EQ(sql("SELECT COUNT(*) FROM CARTA_CORR_CTE"), "1");
    }
    // 43 characters load nothing; the 44th loads the key's last letter.
    EXPECT_EQ(carta.FDMemTableCTe_Carta_Correcao_Det->recordCount(), 0);
    editor.edChave->setText(QString::fromStdString(chave));
    EXPECT_EQ(carta.FDMemTableCTe_Carta_Correcao_Det->recordCount(), 1)
        << dialogos.resumo();
}

// The correction line: a field typed into "Campo a Modificar" and confirmed
// with Enter is chosen as one picked in the drop-down (its name in any case,
// or the only field that starts with the text; an ambiguous start chooses
// nothing), and the saved line shows what it changes: the field's
// description, its group and the field itself, in the letter's grid too.
TEST_F(TelasEventosCTe, LinhaDaCartaEscolheOCampoDigitadoEMostraOQueCorrige)
{
    dm->SetFontes(nullptr);   // the program's look-ups: the server's items
    TfDmCTe_Carta_Correcao carta(dm.get());
    carta.ConsultarCTe_Carta_Correcao(0);
    TfForEditCTe_CartaCorrecao editor(&carta);
    editor.Incluir();
    editor.PermitidoEditar = true;
    editor.show();
    struct Caso {
        const char* digitado;
        const char *campo, *grupo, *descricao;   // nullptr: nothing chosen
    };
    const Caso casos[] = {
        {"natop", "natOp", "ide", "Natureza da Operação"},
        {"xCaracS", "xCaracSer", "compl", "Característica adicional do serviço"},
        {"xCarac", nullptr, nullptr, nullptr},
    };
    int linhas = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        TfForEditCTe_CartaCorrecao_Det linha(&carta);
        linha.Incluir();
        linha.PermitidoEditar = true;
        linha.show();
        QLineEdit* texto = linha.Fr_CampoID->cbDataSet->lineEdit();
        ASSERT_NE(texto, nullptr);
        texto->setFocus();
        texto->clear();
        QTest::keyClicks(texto, c.digitado);
        QTest::keyClick(texto, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(linha.Fr_CampoID->GetValor_Texto(), c.campo ? c.campo : "");
        linha.Ed_Valor->setText("VALOR CORRIGIDO");
        dialogos.mensagens.clear();
        linha.Gravar();
        if (!c.campo) {
            EXPECT_NE(dialogos.resumo().find("Campo"), std::string::npos) << dialogos.resumo();
            linha.Fechar();
            continue;
        }
        ++linhas;
        auto& d = *carta.FDMemTableCTe_Carta_Correcao_Det;
        ASSERT_EQ(d.recordCount(), linhas) << dialogos.resumo();
        d.last();
        EXPECT_EQ(cte_campos::Txt(d, "CAMPO_ALTERADO"), c.campo);
        EXPECT_EQ(cte_campos::Txt(d, "GRUPO_ALTERADO"), c.grupo);
        EXPECT_EQ(cte_campos::Txt(d, "DESCRICAO"), c.descricao);
    }
    // The letter's grid shows them.
    editor.Show();
    auto* grade = editor.FrListCTe_Carta_Correcao_Det->fFrDbGrid->GridDBView->tabela();
    ASSERT_EQ(grade->model()->rowCount(), 2);
    std::map<std::string, int> coluna;
    for (int i = 0; i < grade->model()->columnCount(); ++i)
        coluna[grade->model()->headerData(i, Qt::Horizontal).toString().toStdString()] = i;
    auto celula = [&](int l, const char* titulo) {
        return grade->model()->index(l, coluna.at(titulo)).data().toString().toStdString();
    };
    EXPECT_EQ(celula(0, "Descrição"), "Natureza da Operação");
    EXPECT_EQ(celula(0, "Grupo Alterado"), "ide");
    EXPECT_EQ(celula(0, "Campo Alterado"), "natOp");
    EXPECT_EQ(celula(1, "Campo Alterado"), "xCaracSer");
    EXPECT_EQ(celula(1, "Valor Alterado"), "VALOR CORRIGIDO");

    // Saved and opened again, the lines still say what they change.
    carta.FDMemTableCTe_Carta_Correcao->fieldByName("CHAVE").setValue(cte_teste::ChaveNFe(1));
    ASSERT_TRUE(carta.Gravar()) << dialogos.resumo();
    const int id = std::stoi(sql("SELECT MAX(CARTA_CORR_CTE_ID) FROM CARTA_CORR_CTE"));
    editor.Fechar();
    carta.ConsultarCTe_Carta_Correcao(0);
    TfForEditCTe_CartaCorrecao outro(&carta);
    outro.Modificar(id);
    auto& d = *carta.FDMemTableCTe_Carta_Correcao_Det;
    ASSERT_EQ(d.recordCount(), 2);
    d.first();
    EXPECT_EQ(cte_campos::Txt(d, "GRUPO_ALTERADO"), "ide");
    EXPECT_EQ(cte_campos::Txt(d, "CAMPO_ALTERADO"), "natOp");
    EXPECT_EQ(cte_campos::Txt(d, "DESCRICAO"), "Natureza da Operação");
}

// The proof's picture: the open dialog offers the kinds the program reads
// (a JPEG delivery photo is chosen and "Abrir" takes it), and the picture is
// shown whole in its own proportions, not stretched over the frame; the
// picture kept for the upload is the one read, at its own size.
TEST_F(TelasEventosCTe, FotoDoComprovanteJPEGEmSuasProporcoes)
{
    const std::filesystem::path foto = home.path() / "entrega.jpg";
    QImage larga(200, 50, QImage::Format_RGB32);
    larga.fill(QColor(200, 30, 30));
    ASSERT_TRUE(larga.save(QString::fromStdString(foto.string()), "JPG"));
    TfDmCTe_Comp_Entrega comp(dm.get());
    comp.ConsultarCTe_Comp_Entrega(0);
    TfForEditCTe_Comp_Entrega editor(&comp);
    editor.Incluir();
    editor.PermitidoEditar = true;
    editor.show();
    QStringList filtros;
    bool abrirHabilitado = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                filtros = d->nameFilters();
                d->selectFile(QString::fromStdString(foto.string()));
                QApplication::processEvents();
                if (auto* b = d->findChild<QDialogButtonBox*>())
                    for (QAbstractButton* a : b->buttons())
                        if (b->buttonRole(a) == QDialogButtonBox::AcceptRole)
                            abrirHabilitado = a->isEnabled();
                QMetaObject::invokeMethod(d, "accept");
            }
    });
    editor.FrLogotipo->BtProcuraImagem->click();
    ASSERT_FALSE(filtros.isEmpty());
    EXPECT_TRUE(filtros.first().contains("*.jpg") && filtros.first().contains("*.png") && filtros.first().contains("*.bmp"))
        << filtros.join(" | ").toStdString();
    EXPECT_TRUE(abrirHabilitado);
    auto* logo = editor.FrLogotipo->Logo;
    ASSERT_TRUE(logo->TemImagem());
    EXPECT_EQ(logo->pixmap().size(), QSize(200, 50));
    // Shown in a frame of another shape: bands above and below, the picture in the middle.
    logo->setFixedSize(120, 120);
    QApplication::processEvents();
    const QImage tela = logo->grab().toImage();
    auto vermelho = [](QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
    EXPECT_TRUE(vermelho(tela.pixelColor(60, 60)));
    EXPECT_FALSE(vermelho(tela.pixelColor(60, 10))) << "the picture is stretched over the frame";
    EXPECT_FALSE(vermelho(tela.pixelColor(60, 110)));
    // What is uploaded is the picture read (as BMP), not the one shown.
    QImage enviada;
    const std::string bmp = editor.ImagemBMP();
    ASSERT_TRUE(enviada.loadFromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<int>(bmp.size()), "BMP"));
    EXPECT_EQ(enviada.size(), QSize(200, 50));
}
