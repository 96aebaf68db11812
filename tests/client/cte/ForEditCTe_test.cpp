// The CT-e edit screen, its control set, the detail-row editors and the
// quick-entry wizard against the real server: the rules in their order with
// the message and the page of each, the pages a finality leaves out, the save
// with the question to emit, the editors writing into the detail lists and
// the wizard's ICMS and cancel.
// First: the fiscal models of the fixture name a member "emit", which Qt's
// widget headers would turn into a macro.
#include "tests/client/cte/BaseCTeTeste.h"
#include "tests/client/cte/RecusaGravacaoTeste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <optional>

#include "client/cte/uAssistenteCTe.h"
#include "client/cte/uControlCTe.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uForEditCTe.h"
#include "client/cte/uForEditCTe_Detalhes.h"
#include "client/cte/uForEditEmissao.h"
#include "client/cte/uFrCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrEnderecos.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uForEditCadastro.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

// A key for the tests: a valid NF-e key of its own for each character, or
// that character repeated when another length is asked for.
std::string Chave(char c, int n = 44) { return n == 44 ? cte_teste::ChaveNFe(c) : std::string(n, c); }

class ForEditCTe : public BaseCTeTeste {
protected:
    void SetUp() override
    {
        BaseCTeTeste::SetUp();
        for (auto [id, nome] : {std::pair{9101, "Remetente Ltda"}, std::pair{9102, "Destinatario Ltda"}, std::pair{9103, "Outro Ltda"}})
            executa("INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, ID_INTERNO, NOME) VALUES (" + std::to_string(id) +
                          ", " + std::to_string(EmpresaId) + ", " + std::to_string(id) + ", '" + nome + "')");
        executa("INSERT INTO ST (ST_ID, CODIGO, ICMS_PERC_RED_BAS_CALC, PERC_CALC_TRIB) VALUES (9031, '00', 0, 0)");
        executa("INSERT INTO ST (ST_ID, CODIGO, ICMS_PERC_RED_BAS_CALC, PERC_CALC_TRIB) VALUES (9032, 'SN', 0, 0)");
    }
    void TearDown() override
    {
        if (tela)
            tela->Fechar();
        delete tela;
        BaseCTeTeste::TearDown();
    }

    TfForEditCTe& abreInclusao()
    {
        if (tela)
            tela->Fechar();
        delete tela;
        tela = new TfForEditCTe(dm.get());
        tela->Incluir();
        EXPECT_TRUE(tela->PreparadoParaEdicao()) << dialogos.resumo();
        tela->PermitidoEditar = true;
        tela->show();
        return *tela;
    }

    int item(const char* caption, const char* categoria) { return DmItemsCombo().LoadRotulo(caption, categoria); }

    // A detail row as the editors leave it (negative key, parent key of the CT-e).
    static void linha(Dataset& t, const char* chave, std::initializer_list<std::pair<const char*, std::string>> campos)
    {
        t.append();
        t.fieldByName(chave).setInteger(ProximoIdNegativo(t, chave) );
        for (auto& [c, v] : campos)
            t.fieldByName(c).setString(v);
        t.post();
    }

    // The last error message shown, and the page the screen shows.
    std::string ultimaMensagem() const
    {
        return dialogos.mensagens.empty() ? std::string() : dialogos.mensagens.back().texto;
    }

    int contaCTe() { return std::stoi(sql("SELECT COUNT(*) FROM CONHECIMENTO")); }

    // A new CT-e that passes every rule.
    void preencheValido(TfForEditCTe& f)
    {
        auto* fr = f.fFrCte;
        fr->fFrCTe_Dados->FrCteRemetente->FrClientes->SetValor("9101");
        fr->fFrCTe_Dados->FrCteDestinatario->FrClientes->SetValor("9102");
        fr->fFrCTe_Transp->FrCfop->SetValor("30");
        fr->fFrCTe_Carga->edProdPredom->setText("Cimento");
        fr->fFrCTe_Carga->edPesoCarga->setValue(3.5);
        linha(*dm->FDMemTableCTeQuantCarga, "QUANTCAR_ID", {{"TIP_MEDIDA", "QUILOS"}, {"QUANTIDADE", "10"}});
        linha(*dm->FDMemTableCTeInfDocNFe, "INFDOC_NFE_ID", {{"CHAVE_ACESSO", Chave('3')}});
        fr->fFrCTe_ImpServ->edValTotPrestServ->setValue(250.00);
        fr->fFrCTe_ImpServ->FrSitTributaria->SetValor(Valor(int64_t{9031}));
    }

    TfForEditCTe* tela = nullptr;
};

TEST_F(ForEditCTe, RegrasNaOrdemComMensagemEPagina)
{
    auto& f = abreInclusao();
    auto* fr = f.fFrCte;
    auto* t = fr->fFrCTe_Transp;
    auto* i = fr->fFrCTe_ImpServ;
    executa("INSERT INTO ORCAMENTOS (ORCAMENTOS_ID, EMPRESAS_ID, ID_INTERNO, CLIENTES_ID, QUEM_PAGA, VALOR_LIQUIDO) VALUES (61, " +
                  std::to_string(EmpresaId) + ", 1, 9103, " + std::to_string(item("Destinatário", "Orc_Quem_Paga")) +
                  ", 1500)");
    struct Caso {
        std::function<void()> antes;   // what the user left as it is before this save
        std::vector<std::string> mensagens;
        QWidget* pagina;
    };
    const Caso casos[] = {
        {[] {}, {"Remetente não informado."}, fr->TabSheetCTe_Dados},
        {[&] { fr->fFrCTe_Dados->FrCteRemetente->FrClientes->SetValor("9101"); }, {"Destinatário não informado."},
         fr->TabSheetCTe_Dados},
        {[&] {
             fr->fFrCTe_Dados->FrCteDestinatario->FrClientes->SetValor("9102");
             t->FrTipoTomador->SetIndexByCaption("Outros (informar os dados cadastrais do tomador do serviço)");
             t->FrTomador->SetValor("");
         },
         {"Tomador não informado."}, fr->TabSheetCTe_Transp},
        {[&] { t->FrTipoTomador->SetIndexByCaption("Remetente"); }, {"Natureza de Operação não informado."},
         fr->TabSheetCTe_Transp},
        {[&] {
             t->FrCfop->SetValor("30");
             t->edSerie->clear();
         },
         {"Série do CT-e Está vazio."}, fr->TabSheetCTe_Transp},
        {[&] { t->edSerie->setText("1"); }, {"Produto Predominante Está vazio."}, fr->TabSheetCTe_Carga},
        {[&] { fr->fFrCTe_Carga->edProdPredom->setText("Cimento"); },
         {"Quantidade de Carga Mínimo de 1 registro requerido"}, fr->TabSheetCTe_Carga},
        {[&] { linha(*dm->FDMemTableCTeQuantCarga, "QUANTCAR_ID", {{"TIP_MEDIDA", "QUILOS"}}); },
         {"Documentos de Transporte Mínimo de 1 registro requerido"}, fr->TabSheetCTe_Documentos},
        {[&] { linha(*dm->FDMemTableCTeInfDocNFe, "INFDOC_NFE_ID", {{"CHAVE_ACESSO", Chave('3')}}); },
         {"Valor da Prestação do Serviço inválido ou não informado."}, fr->TabSheetCTe_ImpServ},
        {[&] {
             i->cbAutoCalc->setChecked(false);
             i->edValTotPrestServ->setValue(1000.00);
             i->FrSitTributaria->LimparCampo();
         },
         {"Situação Tributária não informado."}, fr->TabSheetCTe_ImpServ},
        // The quote is paid by the recipient 9103 and its net value is above the service value: both are said.
        {[&] {
             i->FrSitTributaria->SetValor(Valor(int64_t{9031}));
             fr->fFrCTe_Dados->FrOrcamentos->SetValor("61");
         },
         {"Destinatário é diferente do informado no orçamento",
          "Valor da Prestação do Serviço é menor que o valor liquido informado no orçamento"},
         fr->TabSheetCTe_Dados},
    };
    for (const auto& c : casos) {
        c.antes();
        fr->Paginas->setCurrentWidget(fr->TabSheetCTe_Observacoes);
        dialogos.mensagens.clear();
        EXPECT_FALSE(f.ControlCTe->GravarDados()) << c.mensagens.front();
        ASSERT_EQ(dialogos.mensagens.size(), c.mensagens.size()) << dialogos.resumo();
        for (size_t k = 0; k < c.mensagens.size(); ++k) {
            EXPECT_EQ(dialogos.mensagens[k].texto, c.mensagens[k]);
            EXPECT_EQ(dialogos.mensagens[k].tipo, TTipoMensagem::Erro);
        }
        EXPECT_EQ(fr->Paginas->currentWidget(), c.pagina) << c.mensagens.front();
    }
    // The quote's own parties and value: it passes, and the record takes the controls.
    executa("UPDATE ORCAMENTOS SET CLIENTES_ID = 9102, VALOR_LIQUIDO = 900 WHERE ORCAMENTOS_ID = 61");
    dialogos.mensagens.clear();
    EXPECT_TRUE(f.ControlCTe->GravarDados()) << dialogos.resumo();
    auto& r = *dm->FDMemTableCTe;
    EXPECT_EQ(cte_campos::Int(r, "CLI_TOMADOR_ID"), 9101);   // taker "Remetente" with none chosen: the sender
    EXPECT_EQ(cte_campos::Txt(r, "IND_REMET"), "S");
    EXPECT_EQ(cte_campos::Txt(r, "IND_LOC_DIF_REMET"), "N");
    EXPECT_EQ(cte_campos::Int(r, "FIN_EMISSAO"), item("CT-e Normal", "CTe_FinalidadeEmissao"));
    EXPECT_EQ(cte_campos::Int(r, "FINALIDADE_ID"), item("CT-e Normal", "CTe_FinalidadeEmissao"));
    EXPECT_EQ(cte_campos::Moeda(r, "VAL_TOTPREST"), *trandor::Currency::parse("1000,00"));
}

TEST_F(ForEditCTe, FinalidadeDeixaPaginasDeForaEACargaSemRegra)
{
    auto& f = abreInclusao();
    auto* fr = f.fFrCte;
    auto* t = fr->fFrCTe_Transp;
    fr->fFrCTe_Dados->FrCteRemetente->FrClientes->SetValor("9101");
    fr->fFrCTe_Dados->FrCteDestinatario->FrClientes->SetValor("9102");
    t->FrCfop->SetValor("30");
    struct Caso {
        const char* finalidade;
        bool carga, substituicao;
        const char* mensagem;   // the first rule that fails with no cargo and no documents
    };
    for (const Caso& c : {Caso{"CT-e Normal", true, false, "Produto Predominante Está vazio."},
                          Caso{"CT-e substituto", true, true, "Documentos de Transporte Mínimo de 1 registro requerido"},
                          Caso{"CT-e de complemento de valores", false, false,
                               "Documentos de Transporte Mínimo de 1 registro requerido"}}) {
        t->FrFinalidade->SetIndexByCaption(c.finalidade);
        auto* p = fr->Paginas;
        EXPECT_EQ(p->isTabEnabled(p->indexOf(fr->TabSheetCTe_Carga)), c.carga) << c.finalidade;
        EXPECT_EQ(p->isTabEnabled(p->indexOf(fr->TabSheetCTe_Subst)), c.substituicao) << c.finalidade;
        dialogos.mensagens.clear();
        EXPECT_FALSE(f.ControlCTe->GravarDados());
        EXPECT_EQ(ultimaMensagem(), c.mensagem) << c.finalidade;
    }
}

TEST_F(ForEditCTe, GravarPerguntaSeEmiteOCTe)
{
    ASSERT_TRUE(dm->GravaNum_Disponivel(123));
    for (bool emite : {false, true}) {
        SCOPED_TRACE(emite ? "emite" : "não emite");
        auto& f = abreInclusao();
        preencheValido(f);
        const int antes = contaCTe();
        int dialogoEmissao = 0;
        dialogos.aoExibirForm = [&](QDialog& d) {
            if (auto* e = qobject_cast<TfForEditEmissao*>(&d)) {
                ++dialogoEmissao;
                EXPECT_EQ(e->edNum->value(), 123);
            }
            return QDialog::Rejected;   // the emission is left: the number goes back to the pool
        };
        dialogos.mensagens.clear();
        dialogos.respostas = {mrOk, emite ? mrYes : mrNo};
        f.Gravar();
        EXPECT_TRUE(dialogos.viuMensagem("Dado gravado com sucesso")) << dialogos.resumo();
        EXPECT_TRUE(dialogos.viuMensagem("Deseja emitir o CT-e?")) << dialogos.resumo();
        EXPECT_EQ(dialogoEmissao, emite ? 1 : 0);
        EXPECT_TRUE(f.Gravou());
        EXPECT_EQ(contaCTe(), antes + 1);
        const std::string id = std::to_string(dm->Id_Retorno);
        EXPECT_EQ(sql("SELECT CLI_TOMADOR_ID FROM CONHECIMENTO WHERE CONHECIMENTO_ID = " + id), "9101");
        EXPECT_EQ(sql("SELECT COUNT(*) FROM INFDOC_NFE WHERE CONHECIMENTO_ID = " + id), "1");
        EXPECT_EQ(sql("SELECT COUNT(*) FROM QUANTCAR WHERE CONHECIMENTO_ID = " + id), "1");
        // Groups left empty store no row.
        for (const char* t : {"INFDOC_NF", "INFDOC_OUTRO", "VEICULOS", "DOCANT", "LOCALDIF", "COMP_VALPREST"})
            EXPECT_EQ(sql(std::string("SELECT COUNT(*) FROM ") + t + " WHERE CONHECIMENTO_ID = " + id), "0") << t;
        EXPECT_EQ(dm->DbState, trandor::dbsNenhum);
        EXPECT_FALSE(f.isVisible());   // the screen closed
        delete tela;
        tela = nullptr;
    }
    // The emission left was given back: the number is free again.
    EXPECT_EQ(sql("SELECT C_STATUS FROM CONHECIMENTO_NUM WHERE NUMERO = 123 AND EMPRESAS_ID = " +
                            std::to_string(EmpresaId)),
              "D");
}

TEST_F(ForEditCTe, EditoresGravamNasListasDoCTe)
{
    auto& f = abreInclusao();
    auto* doc = f.fFrCte->fFrCTe_Documentos;
    // Each case: the list, what the editor is given, whether it is saved, the message.
    struct Caso {
        TfFrListPadrao* lista;
        std::function<void(TfForEditCadastro&)> preenche;
        bool gravar;
        const char* mensagem;
    };
    auto texto = [](const char* nome, std::string v) {
        return [nome, v](TfForEditCadastro& e) { e.Ed<QLineEdit>(nome)->setText(QString::fromStdString(v)); };
    };
    const Caso casos[] = {
        {doc->FrNfe, texto("edChaveAcesso", Chave('3', 43)), true, "Chave de Acesso O tamanho mínimo é de 44 caracteres."},
        {doc->FrNfe, texto("edChaveAcesso", Chave('3')), true, nullptr},
        {doc->FrNfe, texto("edChaveAcesso", Chave('4')), false, nullptr},   // left with "Sair": no row
        {doc->FrNfe, texto("edChaveAcesso", Chave('5')), true, nullptr},
        {f.fFrCte->fFrCTe_Observacoes->FrListObsCont, texto("edCampo", "Pedido"), true, "Texto Está vazio."},
        {f.fFrCte->fFrCTe_Observacoes->FrListObsCont,
         [](TfForEditCadastro& e) {
             e.Ed<QLineEdit>("edCampo")->setText("Pedido");
             e.Ed<QLineEdit>("edTexto")->setText("4521");
         },
         true, nullptr},
        {f.fFrCte->fFrCTe_Carga->FrListQuantCarga,
         [](TfForEditCadastro& e) {
             e.Ed<TfFrComboDataset>("FrUnidade")->SetIndexByCaption("TON");
             e.Ed<TCurrencyEdit>("edQuantidade")->setValue(12.5);
         },
         true, nullptr},
    };
    for (const auto& c : casos) {
        dialogos.mensagens.clear();
        dialogos.aoExibirForm = [&](QDialog& d) {
            d.show();
            auto& e = dynamic_cast<TfForEditCadastro&>(d);
            EXPECT_TRUE(e.nbiGravar->isEnabled());
            c.preenche(e);
            if (c.gravar)
                e.nbiGravar->click();
            if (e.isVisible() || c.mensagem)
                e.Fechar();
            return QDialog::Accepted;
        };
        c.lista->nbiInc->click();
        if (c.mensagem) {
            EXPECT_EQ(ultimaMensagem(), c.mensagem);
        } else {
            EXPECT_TRUE(dialogos.mensagens.empty()) << dialogos.resumo();
        }
    }
    // A refused or abandoned row leaves nothing; kept rows have -1, -2 and the CT-e's key.
    auto& nfe = *dm->FDMemTableCTeInfDocNFe;
    ASSERT_EQ(nfe.recordCount(), 2);
    nfe.first();
    EXPECT_EQ(cte_campos::Txt(nfe, "CHAVE_ACESSO"), Chave('3'));
    EXPECT_EQ(cte_campos::Int(nfe, "INFDOC_NFE_ID"), -1);
    EXPECT_EQ(cte_campos::Int(nfe, "CONHECIMENTO_ID"), 0);
    nfe.next();
    EXPECT_EQ(cte_campos::Txt(nfe, "CHAVE_ACESSO"), Chave('5'));
    EXPECT_EQ(cte_campos::Int(nfe, "INFDOC_NFE_ID"), -2);
    auto& obs = *dm->FDMemTableCteObsCont;
    ASSERT_EQ(obs.recordCount(), 1);
    EXPECT_EQ(cte_campos::Txt(obs, "TEXTO"), "4521");
    auto& q = *dm->FDMemTableCTeQuantCarga;
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(cte_campos::Txt(q, "TIP_MEDIDA"), "TONELADAS");   // unit code "02"
    EXPECT_EQ(cte_campos::Txt(q, "CAPTION_UNI_MEDIDA"), "TON");
    EXPECT_EQ(cte_campos::Moeda(q, "QUANTIDADE"), *trandor::Currency::parse("12,50"));
    // With NF-e rows the other two kinds are closed.
    f.ApplicationEventsIdle();
    auto* pg = doc->PgDocumentos;
    EXPECT_TRUE(pg->isTabEnabled(pg->indexOf(doc->dxLayoutItem1)));
    EXPECT_FALSE(pg->isTabEnabled(pg->indexOf(doc->dxLayoutItem2)));
    EXPECT_FALSE(pg->isTabEnabled(pg->indexOf(doc->dxLayoutItem3)));
    // Read-only: the editor opens without "Gravar", and deleting is refused.
    f.PermitidoEditar = false;
    bool gravarHabilitado = true;
    dialogos.aoExibirForm = [&](QDialog& d) {
        d.show();
        gravarHabilitado = dynamic_cast<TfForEditCadastro&>(d).nbiGravar->isEnabled();
        dynamic_cast<TfForEditCadastro&>(d).Fechar();
        return QDialog::Rejected;
    };
    doc->FrNfe->fFrDbGrid->GridDBView->selecionaLinha(0);
    doc->FrNfe->nbiEdit->click();
    EXPECT_FALSE(gravarHabilitado);
    dialogos.mensagens.clear();
    f.ExcluiSelecionados(*f.Lista("FrNfe"));
    EXPECT_EQ(ultimaMensagem(), "Não é permitido excluir este registro!");
    EXPECT_EQ(nfe.recordCount(), 2);
}

TEST_F(ForEditCTe, GuardadoAbreFechaENovoComecaLimpo)
{
    {
        auto& f = abreInclusao();
        preencheValido(f);
        dialogos.respostas = {mrOk, mrNo};
        f.Gravar();
        ASSERT_TRUE(f.Gravou()) << dialogos.resumo();
    }
    const int id = dm->Id_Retorno;
    // The stored CT-e comes back into the controls.
    auto* fr = tela->fFrCte;
    tela->Modificar(id);
    ASSERT_TRUE(tela->PreparadoParaEdicao()) << dialogos.resumo();
    tela->show();
    EXPECT_EQ(fr->fFrCTe_Dados->FrCteRemetente->FrClientes->GetValorToInteger(), 9101);
    EXPECT_EQ(fr->fFrCTe_Carga->edProdPredom->text().toStdString(), "Cimento");
    EXPECT_EQ(fr->fFrCTe_Carga->edPesoCarga->value(), 3.5);
    EXPECT_EQ(fr->fFrCTe_ImpServ->edValTotPrestServ->value(), 250.00);
    ASSERT_EQ(dm->FDMemTableCTeQuantCarga->recordCount(), 1);
    // The quote's "Carregar", which does nothing, is not offered on the page.
    fr->Paginas->setCurrentWidget(fr->TabSheetCTe_Dados);
    for (auto* b : tela->findChildren<QPushButton*>())
        EXPECT_FALSE(b->text() == "Carregar" && b->isVisibleTo(tela)) << "botão \"Carregar\" à vista";
    // A detail row deleted while editing a stored CT-e leaves the list at
    // once but reaches the server only with the save: leaving without
    // saving brings it back.
    const std::string cargas = "SELECT COUNT(*) FROM QUANTCAR WHERE CONHECIMENTO_ID = " + std::to_string(id);
    auto* lista = fr->fFrCTe_Carga->FrListQuantCarga;
    lista->fFrDbGrid->GridDBView->selecionaLinha(0);
    dialogos.respostas = {mrYes};
    lista->nbiDel->click();
    EXPECT_EQ(dm->FDMemTableCTeQuantCarga->recordCount(), 0) << dialogos.resumo();
    EXPECT_EQ(sql(cargas), "1");
    // Leaving with the list changed asks first; "Não" leaves without saving.
    dialogos.mensagens.clear();
    dialogos.respostas = {mrNo};
    tela->nbiSair->click();
    EXPECT_TRUE(dialogos.viuMensagem("Deseja salvar as alterações?")) << dialogos.resumo();
    EXPECT_FALSE(tela->isVisible());
    EXPECT_EQ(sql(cargas), "1");
    EXPECT_EQ(tela->ControlCTe, nullptr);
    tela->Modificar(id);
    tela->PermitidoEditar = true;
    tela->show();
    ASSERT_EQ(dm->FDMemTableCTeQuantCarga->recordCount(), 1);
    // Deleted again and saved: gone on the server with the save.
    lista->fFrDbGrid->GridDBView->selecionaLinha(0);
    dialogos.respostas = {mrYes};
    lista->nbiDel->click();
    linha(*dm->FDMemTableCTeQuantCarga, "QUANTCAR_ID", {{"TIP_MEDIDA", "LITROS"}});
    dialogos.respostas = {mrOk, mrNo};
    tela->Gravar();
    ASSERT_TRUE(tela->Gravou()) << dialogos.resumo();
    EXPECT_EQ(sql(cargas), "1");
    EXPECT_EQ(sql("SELECT TIP_MEDIDA FROM QUANTCAR WHERE CONHECIMENTO_ID = " + std::to_string(id)), "LITROS");
    // The groups the CT-e has no row in came as the wire's empty rows: saved again, they stay empty.
    for (const char* t : {"VEICULOS", "INFDOC_NF", "INFDOC_OUTRO", "DOCANT", "OBSERVCONT", "OBSERVFISCO", "COMP_VALPREST"})
        EXPECT_EQ(sql(std::string("SELECT COUNT(*) FROM ") + t + " WHERE CONHECIMENTO_ID = " + std::to_string(id)), "0") << t;
    EXPECT_EQ(sql("SELECT COUNT(*) FROM DUPLICATA D JOIN FATURA F ON F.FATURA_ID = D.FATURA_ID WHERE F.CONHECIMENTO_ID = " +
                  std::to_string(id)),
              "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ORDEMCOLETA O JOIN MODALRODOVIARIO M ON M.MODALRODOVIARIO_ID = O.MODALRODOVIARIO_ID"
                  " WHERE M.CONHECIMENTO_ID = " + std::to_string(id)),
              "0");
    // The next new CT-e starts from cleared pages and defaults.
    tela->Incluir();
    tela->show();
    EXPECT_EQ(fr->fFrCTe_Dados->FrCteRemetente->FrClientes->GetValorToInteger(), 0);
    EXPECT_EQ(fr->fFrCTe_Carga->edProdPredom->text().toStdString(), "");
    EXPECT_EQ(fr->fFrCTe_Carga->edPesoCarga->value(), 0.0);
    EXPECT_EQ(fr->fFrCTe_ImpServ->edValTotPrestServ->value(), 0.0);
    EXPECT_EQ(fr->fFrCTe_Transp->FrFinalidade->GetValor_Texto(), "CT-e Normal");
    EXPECT_EQ(fr->fFrCTe_Transp->edSerie->text().toStdString(), "1");
    EXPECT_EQ(dm->FDMemTableCTeInfDocNFe->recordCount(), 0);
}

TEST_F(ForEditCTe, OutroLocalDeColetaGravaUmaLinha)
{
    auto& f = abreInclusao();
    preencheValido(f);
    auto* rem = f.fFrCte->fFrCTe_Dados->FrCteRemetente;
    rem->rbLocalColeta->SetItemIndex(1);   // "Outro Local"
    rem->FrEndereco->edLogradouro->setText("Rua das Docas");
    rem->FrEndereco->edNumero->setText("45");
    dialogos.respostas = {mrOk, mrNo};
    f.Gravar();
    ASSERT_TRUE(f.Gravou()) << dialogos.resumo();
    const std::string id = std::to_string(dm->Id_Retorno);
    EXPECT_EQ(sql("SELECT IND_LOC_DIF_REMET FROM CONHECIMENTO WHERE CONHECIMENTO_ID = " + id), "S");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM LOCALDIF WHERE CONHECIMENTO_ID = " + id), "1");
    EXPECT_EQ(sql("SELECT ORIGEM_LOCAL FROM LOCALDIF WHERE CONHECIMENTO_ID = " + id), "R");
    EXPECT_EQ(sql("SELECT ENDER FROM LOCALDIF WHERE CONHECIMENTO_ID = " + id), "Rua das Docas");
}

TEST_F(ForEditCTe, DocumentoAnteriorComSuasNotas)
{
    auto& f = abreInclusao();
    auto* fr = f.fFrCte;
    fr->fFrCTe_Transp->FrTipoServ->SetIndexByCaption("Subcontratação");
    f.ApplicationEventsIdle();
    EXPECT_TRUE(fr->fFrCTe_Documentos->FrDocAnt->isEnabled());
    // A new previous document, and inside its editor a new paper invoice: the
    // invoice carries the document's temporary key.
    int passo = 0;
    dialogos.aoExibirForm = [&](QDialog& d) {
        d.show();
        auto& e = dynamic_cast<TfForEditCadastro&>(d);
        if (passo++ == 0) {
            e.Ed<QLineEdit>("edNome")->setText("Transportadora Anterior");
            e.Ed<TfFrListPadrao>("FrListNF")->nbiInc->click();
            e.nbiGravar->click();
        } else {
            e.Ed<QLineEdit>("edSerie")->setText("1");
            e.nbiGravar->click();   // refused: no model
            EXPECT_EQ(ultimaMensagem(), "Modelo não informado.");
            e.Fechar();
        }
        return QDialog::Accepted;
    };
    fr->fFrCTe_Documentos->FrDocAnt->nbiInc->click();
    auto& docAnt = *dm->FDMemTableCTeDocAnt;
    ASSERT_EQ(docAnt.recordCount(), 1) << dialogos.resumo();
    EXPECT_EQ(cte_campos::Int(docAnt, "DOCANT_ID"), -1);
    EXPECT_EQ(cte_campos::Txt(docAnt, "NOME"), "Transportadora Anterior");
    // The invoice editor was refused and left: no row.
    EXPECT_EQ(dm->FDMemTableCTeDocAntNF->recordCount(), 0);
    // Now one that passes.
    passo = 0;
    dialogos.mensagens.clear();
    dialogos.aoExibirForm = [&](QDialog& d) {
        d.show();
        auto& e = dynamic_cast<TfForEditCadastro&>(d);
        if (passo++ == 0) {
            e.Ed<TfFrListPadrao>("FrListNFe")->nbiInc->click();
            e.nbiGravar->click();
        } else {
            e.Ed<QLineEdit>("edChaveAcesso")->setText(QString::fromStdString(Chave('7')));
            e.nbiGravar->click();
        }
        return QDialog::Accepted;
    };
    fr->fFrCTe_Documentos->FrDocAnt->fFrDbGrid->GridDBView->selecionaLinha(0);
    fr->fFrCTe_Documentos->FrDocAnt->nbiEdit->click();
    auto& nfe = *dm->FDMemTableCTeDocAntNFe;
    ASSERT_EQ(nfe.recordCount(), 1) << dialogos.resumo();
    EXPECT_EQ(cte_campos::Int(nfe, "DOCANT_ID"), -1);
    EXPECT_EQ(cte_campos::Int(nfe, "DOCANT_NFE_ID"), -1);
    // Service "Normal" closes the previous documents again.
    fr->fFrCTe_Transp->FrTipoServ->SetIndexByCaption("Normal");
    f.ApplicationEventsIdle();
    EXPECT_FALSE(fr->fFrCTe_Documentos->FrDocAnt->isEnabled());
}

// The other-document editor checks what the document needs: its type, and
// for the type "Outros" the description; the dates may stay empty.
TEST_F(ForEditCTe, OutroDocumentoExigeTipoEDatasPodemFicarVazias)
{
    auto& f = abreInclusao();
    struct Caso {
        const char* tipo;        // nullptr: none chosen
        const char* descricao;
        const char* mensagem;    // nullptr: saved
    };
    for (const Caso& c : {Caso{nullptr, "Declaração de conteúdo", "Tipo de Documento de Origem não informado."},
                          Caso{"Outros", "", "Descrição Está vazio."},
                          Caso{"Declaração", "", nullptr},
                          Caso{"Outros", "Declaração de conteúdo", nullptr}}) {
        SCOPED_TRACE(c.mensagem ? c.mensagem : "gravado");
        dialogos.mensagens.clear();
        dialogos.aoExibirForm = [&](QDialog& d) {
            d.show();
            auto& e = dynamic_cast<TfForEditCadastro&>(d);
            if (c.tipo)
                e.Ed<TfFrComboDataset>("FrTipo")->SetIndexByCaption(c.tipo);
            e.Ed<QLineEdit>("edDescricao")->setText(c.descricao);
            e.nbiGravar->click();
            if (e.isVisible())
                e.Fechar();
            return QDialog::Accepted;
        };
        f.fFrCte->fFrCTe_Documentos->FrOutro->nbiInc->click();
        if (c.mensagem)
            EXPECT_EQ(ultimaMensagem(), c.mensagem);
        else
            EXPECT_TRUE(dialogos.mensagens.empty()) << dialogos.resumo();
    }
    auto& t = *dm->FDMemTableCTeInfDocOutros;
    ASSERT_EQ(t.recordCount(), 2) << dialogos.resumo();
    t.first();
    EXPECT_EQ(cte_campos::Txt(t, "TIPO_DOC_ORIG_TXT"), "Declaração");
    EXPECT_FALSE(cte_campos::Data(t, "DATA_EMISS").has_value());
    EXPECT_FALSE(cte_campos::Data(t, "DATA_PREV_ENT").has_value());
    t.next();
    EXPECT_EQ(cte_campos::Txt(t, "DESCRICAO"), "Declaração de conteúdo");
}

// A tax-situation lookup that fails stops the save and says why, never a
// silent refusal.
TEST_F(ForEditCTe, ConsultaDaSituacaoTributariaQueFalhaEDita)
{
    auto& f = abreInclusao();
    preencheValido(f);
    desligaServidor();
    dialogos.mensagens.clear();
    f.Gravar();
    EXPECT_FALSE(f.Gravou());
    EXPECT_TRUE(f.isVisible());
    ASSERT_FALSE(dialogos.mensagens.empty());
    EXPECT_EQ(dialogos.mensagens.back().texto.rfind("Não foi possível consultar a Situação Tributária: ", 0), 0u)
        << dialogos.resumo();
    EXPECT_EQ(dialogos.mensagens.back().tipo, TTipoMensagem::Erro);
    EXPECT_EQ(f.fFrCte->Paginas->currentWidget(), f.fFrCte->TabSheetCTe_ImpServ);
    religaServidor();
    EXPECT_EQ(contaCTe(), 0);
}

TEST_F(ForEditCTe, SituacaoSNPeloRegimeDaEmpresa)
{
    struct Caso {
        const char* regime;
        const char* situacao;
    };
    for (const Caso& c : {Caso{"Simples Nacional", "SN"}, Caso{"Regime Normal", ""}}) {
        executa("UPDATE EMPRESAS SET REG_TRIBUTARIO_ID = " + std::to_string(item(c.regime, "Reg_Tributario")) +
                " WHERE EMPRESAS_ID = " + std::to_string(EmpresaId));
        auto& f = abreInclusao();
        EXPECT_EQ(f.fFrCte->fFrCTe_ImpServ->FrSitTributaria->GetValor_Texto(), c.situacao) << c.regime;
        EXPECT_EQ(f.fFrCte->fFrCTe_Fatura->FrFormaPag->GetValor_Texto(), "A pagar");
    }
}

// A save the server refuses keeps the screen open with what was typed and
// the record ready for another try, for a new CT-e and for a stored one.
TEST_F(ForEditCTe, GravacaoRecusadaMantemODigitado)
{
    RecusaGravacao recusa(*srv, "CONHECIMENTO");
    auto& f = abreInclusao();
    preencheValido(f);
    auto* fr = f.fFrCte;
    fr->fFrCTe_Carga->edProdOutCarac->setText("Paletizado");
    fr->fFrCTe_Fatura->edNumFat->setText("FAT-77");
    dialogos.mensagens.clear();
    dialogos.erros.clear();
    f.Gravar();
    EXPECT_FALSE(f.Gravou());
    EXPECT_TRUE(f.isVisible());
    // The refusal is told in the server's words.
    EXPECT_NE(dialogos.resumo().find("Gravação recusada pelo banco de dados"), std::string::npos) << dialogos.resumo();
    EXPECT_FALSE(dialogos.viuMensagem("Dado gravado com sucesso"));
    EXPECT_EQ(dm->DbState, trandor::dbsIncluindo);
    EXPECT_EQ(fr->fFrCTe_Dados->FrCteRemetente->FrClientes->GetValorToInteger(), 9101);
    EXPECT_EQ(fr->fFrCTe_Carga->edProdOutCarac->text().toStdString(), "Paletizado");
    EXPECT_EQ(fr->fFrCTe_ImpServ->edValTotPrestServ->value(), 250.00);
    EXPECT_EQ(dm->FDMemTableCTeInfDocNFe->recordCount(), 1);
    EXPECT_EQ(contaCTe(), 0);
    // Accepted again: the same screen saves what it holds.
    recusa.Libera();
    dialogos.erros.clear();
    dialogos.respostas = {mrOk, mrNo};
    f.Gravar();
    ASSERT_TRUE(f.Gravou()) << dialogos.resumo();
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    EXPECT_FALSE(f.isVisible());
    const int id = dm->Id_Retorno;
    const std::string sid = std::to_string(id);
    EXPECT_EQ(sql("SELECT OUT_CARAC_PROD FROM CONHECIMENTO WHERE CONHECIMENTO_ID = " + sid), "Paletizado");
    EXPECT_EQ(sql("SELECT NUM_FATURA FROM FATURA WHERE CONHECIMENTO_ID = " + sid), "FAT-77");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM INFDOC_NFE WHERE CONHECIMENTO_ID = " + sid), "1");

    // A stored CT-e: the change refused, then stored on the second try.
    RecusaGravacao recusaFatura(*srv, "FATURA");
    tela->Modificar(id);
    tela->PermitidoEditar = true;
    tela->show();
    fr->fFrCTe_Carga->edProdOutCarac->setText("A granel");
    fr->fFrCTe_Fatura->edNumFat->setText("FAT-78");
    dialogos.erros.clear();
    tela->Gravar();
    EXPECT_FALSE(tela->Gravou());
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(dm->DbState, trandor::dbsEditando);
    EXPECT_EQ(fr->fFrCTe_Fatura->edNumFat->text().toStdString(), "FAT-78");
    EXPECT_EQ(sql("SELECT OUT_CARAC_PROD FROM CONHECIMENTO WHERE CONHECIMENTO_ID = " + sid), "Paletizado");
    recusaFatura.Libera();
    dialogos.erros.clear();
    dialogos.respostas = {mrOk, mrNo};
    tela->Gravar();
    ASSERT_TRUE(tela->Gravou()) << dialogos.resumo();
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    EXPECT_EQ(sql("SELECT OUT_CARAC_PROD FROM CONHECIMENTO WHERE CONHECIMENTO_ID = " + sid), "A granel");
    EXPECT_EQ(sql("SELECT NUM_FATURA FROM FATURA WHERE CONHECIMENTO_ID = " + sid), "FAT-78");
}

class AssistenteCTe : public ForEditCTe {
protected:
    // The wizard open on a new CT-e with every page filled as a save needs.
    TfForEditCTe_Rapid* assistentePreenchido()
    {
        auto* w = new TfForEditCTe_Rapid(dm.get());
        w->Incluir();
        w->show();
        w->FrRemetente->SetValor("9101");
        w->FrDestinatario->SetValor("9102");
        w->FrCfop->SetValor("30");
        w->edProdPredom->setText("Cimento");
        linha(*dm->FDMemTableCTeQuantCarga, "QUANTCAR_ID", {{"TIP_MEDIDA", "QUILOS"}});
        w->edValTotPrestServ->setValue(300.00);
        w->FrSitTributaria->SetValor(Valor(int64_t{9031}));
        return w;
    }
};

TEST_F(AssistenteCTe, ICMSDe96ECancelarNaoDeixaNada)
{
    auto* w = new TfForEditCTe_Rapid(dm.get());
    ASSERT_EQ(fForEditCTe_Rapid, w);
    w->Incluir();
    w->show();
    // Page 4: the service value fills the value to receive and the ICMS base.
    w->edValTotPrestServ->setValue(1000.00);
    EXPECT_EQ(w->edValReceb->value(), 1000.00);
    EXPECT_EQ(w->edValBasCalcIcms->value(), 1000.00);
    EXPECT_TRUE(w->edValIcms->isReadOnly());
    w->cbAutoCalc->setChecked(false);
    EXPECT_FALSE(w->edValIcms->isReadOnly());
    w->edPercAliqIcms->setValue(12);
    w->edPercRedBasCalcIcms->setValue(20);
    w->edValIcmsEnter();
    EXPECT_EQ(w->edValIcms->value(), 96.00);
    // The pages and their titles.
    struct Pagina { int i; const char* info; };
    for (const Pagina& p : {Pagina{1, "Carga"}, Pagina{2, "Documentos"}, Pagina{3, "Valores"}, Pagina{0, "Transporte"}}) {
        w->IrParaPagina(p.i);
        EXPECT_EQ(w->lbInfo->text().toStdString(), p.info);
    }
    // Quick mode: the first rule is on page 1; the message brings it into view.
    w->IrParaPagina(3);
    dialogos.mensagens.clear();
    w->btGravar->click();
    EXPECT_EQ(ultimaMensagem(), "Remetente não informado.");
    EXPECT_EQ(w->WzCTe->currentWidget(), w->PageTransp);
    // NF-e rows added and the wizard cancelled: nothing reaches the server.
    dialogos.aoExibirForm = [&](QDialog& d) {
        d.show();
        auto& e = dynamic_cast<TfForEditCadastro&>(d);
        e.Ed<QLineEdit>("edChaveAcesso")->setText(QString::fromStdString(Chave('3')));
        e.nbiGravar->click();
        return QDialog::Accepted;
    };
    w->FrNfe->nbiInc->click();
    w->FrNfe->nbiInc->click();
    EXPECT_EQ(dm->FDMemTableCTeInfDocNFe->recordCount(), 2);
    w->btCancelar->click();
    EXPECT_EQ(dm->DbState, trandor::dbsNenhum);
    delete w;
    EXPECT_EQ(fForEditCTe_Rapid, nullptr);
    EXPECT_EQ(contaCTe(), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM INFDOC_NFE"), "0");
}

TEST_F(AssistenteCTe, GravaComOsValoresFixos)
{
    auto* w = assistentePreenchido();
    dialogos.respostas = {mrOk, mrNo};
    w->btGravar->click();
    EXPECT_TRUE(dialogos.viuMensagem("Deseja emitir o CT-e?")) << dialogos.resumo();
    EXPECT_TRUE(w->Gravou());
    const std::string id = std::to_string(dm->Id_Retorno);
    delete w;
    auto campo = [&](const char* c) { return sql(std::string("SELECT ") + c + " FROM CONHECIMENTO WHERE CONHECIMENTO_ID = " + id); };
    EXPECT_EQ(campo("IND_REMET"), "S");
    EXPECT_EQ(campo("IND_LOC_DIF_DESTIN"), "N");
    EXPECT_EQ(campo("FINALIDADE_ID"), std::to_string(item("CT-e Normal", "CTe_FinalidadeEmissao")));
    EXPECT_EQ(campo("ITEMSCOMBO_ID_TIPO_SERVICO"), std::to_string(item("Normal", "CTe_TipoServico")));
    EXPECT_EQ(campo("ITEMSCOMBO_ID_TIPO_DATA_ENT"), std::to_string(item("Sem data definida", "CTe_DataEntrega")));
    EXPECT_EQ(campo("CLI_TOMADOR_ID"), "9101");
}

TEST_F(AssistenteCTe, GravacaoRecusadaMantemODigitado)
{
    RecusaGravacao recusa(*srv, "CONHECIMENTO");
    auto* w = assistentePreenchido();
    w->btGravar->click();
    EXPECT_FALSE(w->Gravou());
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(dialogos.resumo().find("Gravação recusada pelo banco de dados"), std::string::npos) << dialogos.resumo();
    EXPECT_EQ(dm->DbState, trandor::dbsIncluindo);
    EXPECT_EQ(w->edProdPredom->text().toStdString(), "Cimento");
    EXPECT_EQ(w->FrRemetente->GetValorToInteger(), 9101);
    EXPECT_EQ(dm->FDMemTableCTeQuantCarga->recordCount(), 1);
    EXPECT_EQ(contaCTe(), 0);
    recusa.Libera();
    dialogos.erros.clear();
    dialogos.respostas = {mrOk, mrNo};
    w->btGravar->click();
    EXPECT_TRUE(w->Gravou()) << dialogos.resumo();
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    delete w;
    EXPECT_EQ(contaCTe(), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM QUANTCAR"), "1");
}

// An item the wizard writes without showing it, missing from the items
// list: the save says so and stores nothing, never a 0 in its place.
TEST_F(AssistenteCTe, ItemAusenteDaListaNaoGravaZero)
{
    auto* w = assistentePreenchido();
    auto& itens = *DmItemsCombo().FDMemTableItemsCombo;
    ASSERT_TRUE(itens.locate({"ITEMSCOMBO_ID"}, {Valor(int64_t{item("Sem hora definida", "CTe_HoraEntrega")})}));
    itens.deleteRow();
    dialogos.mensagens.clear();
    w->btGravar->click();
    EXPECT_FALSE(w->Gravou());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ultimaMensagem(), "Tipo da Hora de Previsão de Entrega \"Sem hora definida\" Não encontrado no banco de dados.")
        << dialogos.resumo();
    EXPECT_EQ(contaCTe(), 0);
    itens.close();   // read again from the server by the next use
    delete w;
}

// The clerk types the values of page 4: with "Cálculo automático" the taxes
// come as on the CT-e edit screen (the states' rate, the received value as
// base, the ICMS by the situation); unticked, a typed rate stays and the
// ICMS follows it; the saved CT-e carries them.
TEST_F(AssistenteCTe, ICMSDigitadoFicaECalculaComoNaEdicao)
{
    const int sp = std::stoi(sql("SELECT ESTADOS_ID FROM ESTADOS WHERE UF = 'SP'"));
    const int mg = std::stoi(sql("SELECT ESTADOS_ID FROM ESTADOS WHERE UF = 'MG'"));
    ASSERT_EQ(sql("SELECT VALOR FROM ICMS_ALIQ WHERE ESTADOS_ID_ORIG = " + std::to_string(sp) +
                  " AND ESTADOS_ID_DEST = " + std::to_string(mg)),
              "12");
    auto* w = new TfForEditCTe_Rapid(dm.get());
    w->Incluir();
    w->show();
    w->FrRemetente->SetValor("9101");
    w->FrDestinatario->SetValor("9102");
    w->FrCfop->SetValor("30");
    w->edProdPredom->setText("Cimento");
    linha(*dm->FDMemTableCTeQuantCarga, "QUANTCAR_ID", {{"TIP_MEDIDA", "QUILOS"}});
    w->FrOrigem->FrUnidadesFederais->SetValor(Valor(int64_t{sp}));
    w->FrDestino->FrUnidadesFederais->SetValor(Valor(int64_t{mg}));
    w->IrParaPagina(3);
    QApplication::processEvents();
    auto digita = [&](QWidget* e, const char* texto) {
        e->setFocus();
        QApplication::processEvents();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    };
    digita(w->edValTotPrestServ, "1500,00");
    EXPECT_EQ(w->edValReceb->value(), 1500.00);
    w->FrSitTributaria->SetValor(Valor(int64_t{9031}));   // "00"
    EXPECT_EQ(w->edValBasCalcIcms->value(), 1500.00);
    EXPECT_EQ(w->edPercAliqIcms->value(), 12.00);
    EXPECT_EQ(w->edValIcms->value(), 180.00);
    EXPECT_TRUE(w->edPercAliqIcms->isReadOnly());

    // Unticked: the typed rate stays, and entering "R$ ICMS" computes it.
    w->cbAutoCalc->click();
    ASSERT_FALSE(w->edPercAliqIcms->isReadOnly());
    digita(w->edPercAliqIcms, "7,00");
    EXPECT_EQ(w->edPercAliqIcms->value(), 7.00);
    EXPECT_EQ(w->edPercAliqIcms->text().toStdString(), "7,00");
    w->edValIcms->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->edValIcms->value(), 105.00);
    digita(w->edPercAliqIcms, "12,00");
    EXPECT_EQ(w->edPercAliqIcms->text().toStdString(), "12,00");
    w->edValIcms->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->edValIcms->value(), 180.00);
    if (const char* pasta = std::getenv("TRANDOR_IMAGENS_CTE"))
        w->grab().save(QString::fromStdString((std::filesystem::path(pasta) / "assistente-icms.png").string()));

    dialogos.respostas = {mrOk, mrNo};
    w->btGravar->click();
    ASSERT_TRUE(w->Gravou()) << dialogos.resumo();
    const std::string id = std::to_string(dm->Id_Retorno);
    delete w;
    EXPECT_EQ(sql("SELECT PERC_ALIQUOTA_ICMS || '|' || VAL_BASE_CALC_ICMS || '|' || VAL_ICMS FROM CONHECIMENTO "
                  "WHERE CONHECIMENTO_ID = " + id),
              "12.0000|1500.00|180.00");
}

// Pictures of the screen for review (written only when asked for).
TEST_F(ForEditCTe, Imagens)
{
    const char* pasta = std::getenv("TRANDOR_IMAGENS_CTE");
    if (!pasta)
        GTEST_SKIP() << "TRANDOR_IMAGENS_CTE não definido";
    auto& f = abreInclusao();
    f.resize(1100, 800);
    f.fFrCte->fFrCTe_Dados->FrCteRemetente->FrClientes->SetValor("9101");
    linha(*dm->FDMemTableCTeInfDocNFe, "INFDOC_NFE_ID", {{"CHAVE_ACESSO", Chave('3')}});
    for (auto* p : {f.fFrCte->TabSheetCTe_Dados, f.fFrCte->TabSheetCTe_Transp, f.fFrCte->TabSheetCTe_Documentos,
                    f.fFrCte->TabSheetCTe_ImpServ}) {
        f.fFrCte->Paginas->setCurrentWidget(p);
        f.ApplicationEventsIdle();
        f.grab().save(QString::fromStdString((std::filesystem::path(pasta) / (p->objectName().toStdString() + ".png")).string()));
    }
    auto* w = new TfForEditCTe_Rapid(dm.get());
    w->Incluir();
    w->show();
    w->resize(900, 700);
    w->IrParaPagina(3);
    w->grab().save(QString::fromStdString((std::filesystem::path(pasta) / "assistente.png").string()));
    delete w;
}

} // namespace

// The payment form chosen on "Financeiro" is the one the document and its
// DACTE carry ("A pagar" entered, "A Pagar" printed), also when no invoice
// number was typed.
TEST_F(ForEditCTe, FormaDePagamentoEscolhidaVaiParaODocumentoEODACTE)
{
    auto& f = abreInclusao();
    preencheValido(f);
    // Under CST 00 the document goes out with a rate (a rate of 0 is refused).
    f.fFrCte->fFrCTe_ImpServ->cbAutoCalc->setChecked(false);
    f.fFrCte->fFrCTe_ImpServ->edPercAliqIcms->setValue(12.00);
    auto* forma = f.fFrCte->fFrCTe_Fatura->FrFormaPag;
    ASSERT_EQ(forma->GetValor_Texto(), "A pagar");   // the screen's default for a new CT-e
    dialogos.respostas = {mrOk, mrNo};
    f.Gravar();
    ASSERT_TRUE(f.Gravou()) << dialogos.resumo();
    const int id = dm->Id_Retorno;
    EXPECT_EQ(sql("SELECT I.CAPTION FROM FATURA F JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = F.ITEMSCOMBO_ID_FORMA_PGTO"
                  " WHERE F.CONHECIMENTO_ID = " + std::to_string(id)),
              "A pagar");
    // The program's own look-ups (the server's items), as at an emission.
    dm->SetFontes(nullptr);
    ASSERT_TRUE(dm->ConsultarCTe_Detalhes(id));
    auto* doc = dm->MontarCTe();
    ASSERT_NE(doc, nullptr) << dialogos.resumo();
    EXPECT_EQ(doc->CTe().ide.forPag, fisc::cte::TcteFormaPagamento::fpAPagar);
}

// In the quick entry too, "Cálculo automático" keeps the ICMS on the values
// as they change: the service value changed after the situation was chosen,
// and a rate that changes.
TEST_F(AssistenteCTe, ICMSSegueOValorMudado)
{
    auto* w = new TfForEditCTe_Rapid(dm.get());
    w->Incluir();
    w->show();
    w->AliquotaICMS = [](int, int) { return std::optional<trandor::Currency>(*trandor::Currency::parse("12,00")); };
    ASSERT_TRUE(w->cbAutoCalc->isChecked());
    w->edValTotPrestServ->setValue(2350.00);
    w->FrSitTributaria->SetValor(Valor(int64_t{9031}));   // "00"
    EXPECT_DOUBLE_EQ(w->edValIcms->value(), 282.00);
    w->edValTotPrestServ->setValue(2800.00);
    EXPECT_DOUBLE_EQ(w->edValBasCalcIcms->value(), 2800.00);
    EXPECT_DOUBLE_EQ(w->edValIcms->value(), 336.00);
    w->edPercAliqIcms->setValue(7.00);
    EXPECT_DOUBLE_EQ(w->edValIcms->value(), 196.00);
    w->btCancelar->click();
    delete w;
}

// A saved draft opened and left: showing a page (which raises it among its
// siblings) is no change, whichever pages were shown and in what order; a
// value typed afterwards still is.
TEST_F(ForEditCTe, MostrarAsPaginasNaoAlteraORascunho)
{
    const int id = novoCTe();
    tela = new TfForEditCTe(dm.get());
    auto* p = tela->fFrCte->Paginas;
    std::vector<std::vector<int>> ordens;
    std::vector<int> todas, avesso;
    for (int i = 0; i < p->count(); ++i) todas.push_back(i);
    avesso.assign(todas.rbegin(), todas.rend());
    ordens = {todas, avesso};
    for (int i = 0; i < p->count(); ++i) ordens.push_back({i});
    for (const auto& ordem : ordens) {
        std::string nomes;
        for (int i : ordem) nomes += p->tabText(i).toStdString() + " ";
        SCOPED_TRACE(nomes);
        tela->Modificar(id);
        ASSERT_TRUE(tela->PreparadoParaEdicao()) << dialogos.resumo();
        tela->PermitidoEditar = true;
        tela->show();
        QApplication::processEvents();
        for (int i : ordem) {
            p->setCurrentIndex(i);
            QApplication::processEvents();
            EXPECT_FALSE(tela->AlteracoesPendentes()) << p->tabText(i).toStdString();
        }
        dialogos.mensagens.clear();
        tela->nbiSair->click();
        EXPECT_FALSE(dialogos.viuMensagem("Deseja salvar as alterações?")) << dialogos.resumo();
        EXPECT_FALSE(tela->isVisible());
    }
    // A real change after the pages were shown still asks.
    tela->Modificar(id);
    tela->PermitidoEditar = true;
    tela->show();
    QApplication::processEvents();
    for (int i : avesso) p->setCurrentIndex(i);
    tela->fFrCte->fFrCTe_Transp->memoCaracAdicServ->setText("ENTREGA EXPRESSA");
    dialogos.mensagens.clear();
    dialogos.respostas = {mrNo};
    tela->nbiSair->click();
    EXPECT_TRUE(dialogos.viuMensagem("Deseja salvar as alterações?")) << dialogos.resumo();
    EXPECT_FALSE(tela->isVisible());
}
