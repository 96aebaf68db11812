// A CT-e the authority holds, or whose number is reserved for a send, opens
// read-only and the edit screen says why; a screen opened before that
// happened has its save refused with the same reason and keeps what was
// typed; and two clerks on one CT-e: the second save is refused as made on
// an older copy, the first one's change stays, and the second clerk keeps
// his typing. Offscreen against the real server.
#include "tests/client/cte/BaseCTeTeste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "client/cte/uDmCTe.h"
#include "client/cte/uForEditCTe.h"
#include "client/cte/uFrCTe.h"
#include "client/cte/uFrCTe_Paginas.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uControlBase.h"
#include "client/framework/uEditores.h"
#include "client/framework/uNavBar.h"
#include "common/uSituacaoDocumento.h"
#include "tests/client/shell/CamposDigitaveis.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

class EdicaoNaAutoridade : public BaseCTeTeste {
protected:
    void SetUp() override
    {
        BaseCTeTeste::SetUp();
        for (auto [id, nome] : {std::pair{9101, "Remetente Ltda"}, std::pair{9102, "Destinatario Ltda"}})
            executa("INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, ID_INTERNO, NOME) VALUES (" + std::to_string(id) +
                    ", " + std::to_string(EmpresaId) + ", " + std::to_string(id) + ", '" + nome + "')");
        executa("INSERT INTO ST (ST_ID, CODIGO, ICMS_PERC_RED_BAS_CALC, PERC_CALC_TRIB) VALUES (9031, '00', 0, 0)");
        cteId = gravaNovo();
    }
    void TearDown() override
    {
        telas.clear();
        outro.reset();
        BaseCTeTeste::TearDown();
    }

    // A CT-e saved through the edit screen, as a clerk makes it.
    int gravaNovo()
    {
        TfForEditCTe f(dm.get());
        f.Incluir();
        f.PermitidoEditar = true;
        f.show();
        auto* fr = f.fFrCte;
        fr->fFrCTe_Dados->FrCteRemetente->FrClientes->SetValor("9101");
        fr->fFrCTe_Dados->FrCteDestinatario->FrClientes->SetValor("9102");
        fr->fFrCTe_Transp->FrCfop->SetValor("30");
        fr->fFrCTe_Carga->edProdPredom->setText("ALIMENTOS");
        fr->fFrCTe_Carga->edPesoCarga->setValue(3.5);
        Dataset& q = *dm->FDMemTableCTeQuantCarga;
        q.append();
        q.fieldByName("QUANTCAR_ID").setInteger(-1);
        q.fieldByName("TIP_MEDIDA").setString("QUILOS");
        q.fieldByName("QUANTIDADE").setString("10");
        q.post();
        Dataset& n = *dm->FDMemTableCTeInfDocNFe;
        n.append();
        n.fieldByName("INFDOC_NFE_ID").setInteger(-1);
        n.fieldByName("CHAVE_ACESSO").setString(cte_teste::ChaveNFe('3'));
        n.post();
        fr->fFrCTe_ImpServ->edValTotPrestServ->setValue(250.00);
        fr->fFrCTe_ImpServ->FrSitTributaria->SetValor(Valor(int64_t{9031}));
        dialogos.respostas = {mrOk, mrNo};   // saved; do not emit
        f.Gravar();
        EXPECT_TRUE(f.Gravou()) << dialogos.resumo();
        dialogos.mensagens.clear();
        dialogos.erros.clear();
        return dm->Id_Retorno;
    }
    // The CT-e opened by a clerk's screen on its own data module, as the list opens it.
    TfForEditCTe& abre(TfDmCTe& modulo)
    {
        telas.push_back(std::make_unique<TfForEditCTe>(&modulo));
        auto& f = *telas.back();
        f.Modificar(cteId);
        EXPECT_TRUE(f.PreparadoParaEdicao());
        f.AplicaSituacaoDocumento(true);
        f.show();
        return f;
    }
    TfDmCTe& segundoModulo()
    {
        outro = std::make_unique<TfDmCTe>();
        outro->SetFontes(&fontes);
        return *outro;
    }
    void numero(const std::string& letra)
    {
        executa("DELETE FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = " + std::to_string(cteId));
        if (letra != "-")
            executa("INSERT INTO CONHECIMENTO_NUM (EMPRESAS_ID, CONHECIMENTO_ID, NUMERO, C_STATUS, STATUS, CHAVE_ACESSO)"
                    " VALUES (" + std::to_string(EmpresaId) + ", " + std::to_string(cteId) + ", 2, '" + letra +
                    "', 'Autorizado o uso do CT-e', '35240312345678000195570010000000021000000020')");
    }
    std::string gravado(const std::string& coluna)
    {
        return sql("SELECT " + coluna + " FROM CONHECIMENTO WHERE CONHECIMENTO_ID = " + std::to_string(cteId));
    }

    int cteId = 0;
    std::unique_ptr<TfDmCTe> outro;
    std::vector<std::unique_ptr<TfForEditCTe>> telas;
};

// The letter of the CT-e's number, read when the screen opens it, decides:
// no number, an available one or one not emitted leave it editable; any
// other opens it read-only with the reason above its pages.
TEST_F(EdicaoNaAutoridade, AbreSomenteParaLeituraEDizPorque)
{
    for (const std::string letra : {"-", "D", "N", "A", "S", "C", "G", "U"}) {
        SCOPED_TRACE("C_STATUS " + letra);
        numero(letra);
        auto& f = abre(*dm);
        const std::string motivo = trandor::MotivoDocumentoInalteravel("CT-e", letra == "-" ? "" : letra);
        QApplication::processEvents();
        EXPECT_EQ(f.PermitidoEditar, motivo.empty());
        EXPECT_EQ(f.nbiGravar->isEnabled(), motivo.empty());
        EXPECT_EQ(f.lbSituacaoDocumento->isVisible(), !motivo.empty());
        if (!motivo.empty())
            EXPECT_EQ(f.lbSituacaoDocumento->text().toStdString(), motivo + ".");
        // The detail lists refuse changes with it.
        EXPECT_EQ(f.fFrCte->fFrCTe_Carga->FrListQuantCarga->PermitidoEditar, f.PermitidoEditar);
        // Read-only takes in the fields: nothing can be typed that could not be kept,
        // and no list offers to add or change its rows (an import included).
        if (motivo.empty()) {
            EXPECT_FALSE(CamposDigitaveis(f).empty());
            EXPECT_FALSE(AcoesDeAlteracaoOferecidas(f).empty());
        } else {
            EXPECT_EQ(CamposDigitaveis(f), std::vector<std::string>{});
            EXPECT_EQ(AcoesDeAlteracaoOferecidas(f), std::vector<std::string>{});
        }
        f.Fechar();
        telas.clear();
    }
    numero("A");
    abre(*dm);
    EXPECT_EQ(telas.back()->lbSituacaoDocumento->text().toStdString(),
              "O CT-e já foi autorizado: o que foi enviado à SEFAZ não pode mais ser alterado; use a carta de correção.");
}

// The hour of emission the clerk saw is the one stored, and an authorised
// CT-e shows it again, read-only, on "Transporte".
TEST_F(EdicaoNaAutoridade, AHoraDaEmissaoEGravadaEMostradaNoCTeAutorizado)
{
    const std::string hora = gravado("HORA_EMISS");
    ASSERT_EQ(hora.size(), 8u) << "the hour typed or proposed is stored: [" << hora << "]";
    executa("UPDATE CONHECIMENTO SET HORA_EMISS = '20:43:00' WHERE CONHECIMENTO_ID = " + std::to_string(cteId));
    numero("A");
    auto& f = abre(*dm);
    auto* ed = f.fFrCte->fFrCTe_Transp->Ed_Hora;
    EXPECT_EQ(ed->text().toStdString(), "20:43:00");
    EXPECT_TRUE(ed->isReadOnly());
}

// Every detail list of an authorised CT-e offers "Visualizar" only, and
// what it opens is read-only as well: no field takes typing, no "Gravar".
TEST_F(EdicaoNaAutoridade, VisualizarUmaLinhaDoCTeAutorizadoAbreSomenteParaLeitura)
{
    numero("A");
    auto& f = abre(*dm);
    ASSERT_FALSE(f.PermitidoEditar);
    const auto listas = ListasAlcancaveis(f);
    const auto v = VisualizaCadaLista(f, dialogos);
    EXPECT_EQ(v.digitaveis, std::vector<std::string>{}) << dialogos.resumo();
    EXPECT_EQ(v.abertas, listas) << dialogos.resumo();
    EXPECT_GE(listas.size(), 8u);
}

// Clerk B has the CT-e open while clerk A's emission gets it authorised: B's
// save is refused with the reason, nothing of it is stored, and B's screen
// stays open with what he typed.
TEST_F(EdicaoNaAutoridade, GravarUmCTeAutorizadoDepoisDeAbertoERecusadoComOMotivo)
{
    auto& b = abre(*dm);
    ASSERT_TRUE(b.PermitidoEditar);
    numero("A");   // authorised meanwhile
    b.fFrCte->fFrCTe_Carga->edProdPredom->setText("PRODUTO ALTERADO APOS AUTORIZACAO");
    dialogos.respostas = {mrOk, mrNo};
    b.Gravar();
    EXPECT_FALSE(b.Gravou());
    EXPECT_FALSE(dialogos.viuMensagem("Dado gravado com sucesso")) << dialogos.resumo();
    EXPECT_NE(dialogos.resumo().find(trandor::MotivoDocumentoInalteravel("CT-e", "A")), std::string::npos)
        << dialogos.resumo();
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(b.fFrCte->fFrCTe_Carga->edProdPredom->text().toStdString(), "PRODUTO ALTERADO APOS AUTORIZACAO");
    EXPECT_EQ(gravado("PROD_PRED"), "ALIMENTOS");
}

// Two clerks open the same draft; A changes "Produto Predominante" and
// saves, B changes "Observações" and saves: B is told the CT-e was changed
// by another user, keeps his typing, and A's change stays. Reopened, B's
// change goes through on top of A's.
TEST_F(EdicaoNaAutoridade, DoisBalconistasNoMesmoCTeNenhumDesfazOOutro)
{
    auto& a = abre(*dm);
    auto& b = abre(segundoModulo());
    a.fFrCte->fFrCTe_Carga->edProdPredom->setText("CIMENTO");
    dialogos.respostas = {mrOk, mrNo};
    a.Gravar();
    ASSERT_TRUE(a.Gravou()) << dialogos.resumo();
    dialogos.mensagens.clear();
    dialogos.erros.clear();

    b.fFrCte->fFrCTe_Observacoes->memoObservGeral->setPlainText("Entregar pela manhã");
    dialogos.respostas = {mrOk, mrNo};
    b.Gravar();
    EXPECT_FALSE(b.Gravou());
    EXPECT_NE(dialogos.resumo().find("O registro foi alterado por outro usuário desde que foi aberto."),
              std::string::npos)
        << dialogos.resumo();
    EXPECT_FALSE(dialogos.viuMensagem("Dado gravado com sucesso"));
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(b.fFrCte->fFrCTe_Observacoes->memoObservGeral->toPlainText().toStdString(), "Entregar pela manhã");
    EXPECT_EQ(gravado("PROD_PRED"), "CIMENTO");
    EXPECT_NE(gravado("OBSERV_GERAL"), "Entregar pela manhã");

    // B reopens the CT-e (now with A's change) and types again.
    b.Fechar();
    auto& b2 = abre(*outro);
    EXPECT_EQ(b2.fFrCte->fFrCTe_Carga->edProdPredom->text().toStdString(), "CIMENTO");
    b2.fFrCte->fFrCTe_Observacoes->memoObservGeral->setPlainText("Entregar pela manhã");
    dialogos.respostas = {mrOk, mrNo};
    b2.Gravar();
    EXPECT_TRUE(b2.Gravou()) << dialogos.resumo();
    EXPECT_EQ(gravado("PROD_PRED"), "CIMENTO");
    EXPECT_EQ(gravado("OBSERV_GERAL"), "Entregar pela manhã");
}

// A CT-e stored without an invoice (one written by a caller other than the
// edit screen) opens for edit like any other: the change and the invoice
// the clerk types on the financial page are saved, with no error box.
TEST_F(EdicaoNaAutoridade, CTeSemFaturaReabertoGravaAFaturaDigitada)
{
    executa("DELETE FROM FATURA WHERE CONHECIMENTO_ID = " + std::to_string(cteId));
    auto& f = abre(*dm);
    f.fFrCte->fFrCTe_Carga->edProdPredom->setText("CIMENTO");
    f.fFrCte->fFrCTe_Fatura->edNumFat->setText("FAT-77");
    dialogos.respostas = {mrOk, mrNo};
    f.Gravar();
    EXPECT_TRUE(f.Gravou()) << dialogos.resumo();
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    EXPECT_EQ(gravado("PROD_PRED"), "CIMENTO");
    EXPECT_EQ(sql("SELECT NUM_FATURA FROM FATURA WHERE CONHECIMENTO_ID = " + std::to_string(cteId)), "FAT-77");
}

} // namespace
