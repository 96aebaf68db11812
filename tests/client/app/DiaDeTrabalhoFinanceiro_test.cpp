// The clerk's day, the money: a receivable typed in the quick title and
// settled through the settlement window in part, then with more than is
// open (refused with the open value), then the rest with the excess typed as
// interest; the settled title kept when "Deletar" is clicked; a title settled
// by another clerk while the window is open; a remittance declined with
// "Não" that ends quietly, and the bank's registered billing of the layout
// chosen.
#include "tests/client/app/DiaDeTrabalho.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <filesystem>

#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/shell/uGlobais.h"
#include "common/DateTime.h"

namespace trandor::client::teste {

namespace fs = std::filesystem;

namespace {

// The lookup's own picker ("..."): the row that shows `texto` clicked and chosen.
void EscolheNoSeletor(TfFrEditCombo* lookup, const QString& texto)
{
    ASSERT_NE(lookup, nullptr);
    SessaoDoDia().roteiro.quando("TfForListSelecao", [texto](QDialog& sel) {
        QTableView* g = Grade(sel);
        int linha = -1;
        for (int l = 0; l < Linhas(g) && linha < 0; ++l)
            for (int c = 0; c < g->model()->columnCount(); ++c)
                if (g->model()->index(l, c).data().toString() == texto)
                    linha = l;
        ASSERT_GE(linha, 0) << "o seletor não mostra \"" << texto.toStdString() << "\"";
        ClicaLinha(g, linha);
        Clica(Botao(sel, "Selecionar"));
    });
    Clica(lookup->BtProcura);
}

// A receivable typed in the quick title of the list that is open: the
// sender as client, the duplicate and value typed.
void TituloRapido(QDialog& lista, const QString& duplicata, const QString& valor)
{
    SessaoDoDia().roteiro.quando("TfForEditCadastro", [duplicata, valor](QDialog& e) {
        Procura(Campo<TfFrEditCombo>(e, "FrContraParte"), "Cerâmica Campinas Ltda");
        Digita(Campo<QLineEdit>(e, "edDupNum"), duplicata);
        Digita(Campo<QWidget>(e, "edValor"), valor);
        Clica(Botao(e, "Gravar"));
        EXPECT_FALSE(e.isVisible()) << "o título não gravou";
    });
    Clica(Botao(lista, "Incluir"));
}

// A first value of a query on the session's server ("" when no row).
std::string Valor(const std::string& sql) { return SessaoDoDia().srv->sql(sql, true); }

std::string TituloDaDuplicata(const std::string& duplicata)
{
    return Valor("SELECT TITULO_ID FROM TITULO WHERE NUMERO_DUPLICATA = '" + duplicata + "' AND EMPRESAS_ID = " +
                 std::to_string(EmpresaId));
}

// The title's totals on the server: "situation|settled|surcharge".
std::string Totais(const std::string& titulo)
{
    const auto r = SessaoDoDia().srv->get("/datasnap/rest/TfSMTitulosReceber/TitulosReceber_Detalhes/" +
                                          std::to_string(EmpresaId) + "/" + titulo);
    if (!r)
        return {};
    const auto j = nlohmann::json::parse(r->body, nullptr, false);
    if (!j.is_array() || j.empty())
        return r->body;
    return j[0].value("SITUACAO_CAPTION", "") + "|" + j[0].value("VAL_BAIXADO", "") + "|" + j[0].value("VAL_ACRESCIMO", "");
}

} // namespace

TEST_F(DiaDeTrabalho, TituloBaixadoNaJanelaSemExcessoComoPrincipalENaoExcluido)
{
    PRECISA(receber);   // the day's first receivable is typed before these
    PRECISA(cadastros);
    etapa("titulosDoDia", [this] {
        const size_t desde = marca();
        S().roteiro.quando("TfForListTitulos", [this](QDialog& lista) {
            TituloRapido(lista, "DIA-1000", "1000,00");
            QTableView* g = Grade(lista);
            const int linha = LinhaCom(g, "N° Duplicata", "DIA-1000");
            ASSERT_GE(linha, 0) << "o título digitado não está na lista";

            // Half of it.
            ClicaLinha(g, linha);
            S().roteiro.quando("TfForEditTitulos_Baixa", [this](QDialog& b) {
                EXPECT_EQ(Campo<QAbstractSpinBox>(b, "EdValBaixa")->text(), "1000,00");
                Digita(Campo<QWidget>(b, "EdValBaixa"), "500,00");
                Clica(Botao(b, "Gravar"));
            });
            Clica(Botao(lista, "Baixa"));
            ASSERT_TRUE(viu("Dados da baixa gravados com sucesso")) << mensagensDesde(0);

            // More than is open: refused with the open value, the window stays
            // open; the excess typed as interest goes.
            ClicaLinha(g, LinhaCom(g, "N° Duplicata", "DIA-1000"));
            S().roteiro.quando("TfForEditTitulos_Baixa", [this](QDialog& b) {
                EXPECT_EQ(Campo<QAbstractSpinBox>(b, "EdValBaixa")->text(), "500,00");
                Digita(Campo<QWidget>(b, "EdValBaixa"), "600,00");
                const size_t antes = marca();
                Clica(Botao(b, "Gravar"));
                EXPECT_TRUE(viu("O valor a baixar (R$ 600,00) é maior que o saldo em aberto do título (R$ 500,00). "
                                "Informe o que passar do saldo como juros ou multa.",
                                antes))
                    << mensagensDesde(antes);
                ASSERT_TRUE(b.isVisible()) << "a janela da baixa fecha sem gravar";
                captura(b, "baixa_acima_do_saldo");
                Digita(Campo<QWidget>(b, "EdValBaixa"), "500,00");
                Digita(Campo<QWidget>(b, "EdValJuros"), "100,00");
                Clica(Botao(b, "Gravar"));
            });
            Clica(Botao(lista, "Baixa"));

            // "Deletar" on the settled title: nothing goes, the screen says why.
            ClicaLinha(g, LinhaCom(g, "N° Duplicata", "DIA-1000"));
            const size_t antesDeletar = marca();
            responde("Deseja realmente excluir", mrYes);
            Clica(Botao(lista, "Deletar"));
            EXPECT_TRUE(viu("Nenhum título foi excluído.", antesDeletar)) << mensagensDesde(antesDeletar);
            EXPECT_TRUE(viu("tem baixa registrada; exclua as baixas do título antes", antesDeletar));
            EXPECT_FALSE(viu("Deseja realmente excluir", antesDeletar));
            EXPECT_GE(LinhaCom(g, "N° Duplicata", "DIA-1000"), 0);
            captura(lista, "titulo_baixado_nao_excluido");
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListTitulosReceber");
        const std::string titulo = TituloDaDuplicata("DIA-1000");
        ASSERT_FALSE(titulo.empty()) << mensagensDesde(desde);
        EXPECT_EQ(Totais(titulo), "Baixado|1100,00|100,00") << mensagensDesde(desde);

    });
}

TEST_F(DiaDeTrabalho, BaixaDeTituloJaBaixadoPorOutroUsuario)
{
    PRECISA(receber);
    PRECISA(cadastros);
    etapa("baixaDeOutroUsuario", [this] {
        const size_t desde = marca();
        S().roteiro.quando("TfForListTitulos", [this](QDialog& lista) {
            TituloRapido(lista, "DIA-OUTRO", "250,00");
            QTableView* g = Grade(lista);
            ClicaLinha(g, LinhaCom(g, "N° Duplicata", "DIA-OUTRO"));
            S().roteiro.quando("TfForEditTitulos_Baixa", [this](QDialog& b) {
                // Another workstation settles it while this window is open.
                const auto r = S().srv->get("/datasnap/rest/TfSMTitulosReceber/TitulosReceber_BaixaAutomatica/" +
                                            std::to_string(EmpresaId) + "/" + TituloDaDuplicata("DIA-OUTRO") + "/" +
                                            std::to_string(Date::today().serial()) + "/0/250.00");
                ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
                const size_t antes = marca();
                Clica(Botao(b, "Gravar"));
                EXPECT_TRUE(viu("Título já baixado por outro usuário.", antes)) << mensagensDesde(antes);
                EXPECT_FALSE(viu("Não foi possível gravar dados da baixa", antes));
            });
            Clica(Botao(lista, "Baixa"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListTitulosReceber");
        EXPECT_EQ(Totais(TituloDaDuplicata("DIA-OUTRO")), "Baixado|250,00|0,00") << mensagensDesde(desde);
    });
}

TEST_F(DiaDeTrabalho, RemessaRecusadaComNaoETerminaSemErro)
{
    PRECISA(remessa);
    etapa("remessaRecusada", [this] {
        const size_t desde = marca();
        const size_t erros = S().dialogos.erros.size();
        const fs::path pasta = S().home.path() / "Remessas recusadas";
        fs::create_directories(pasta);
        S().roteiro.quando("TfForListTitulos", [this, pasta](QDialog& lista) {
            QTableView* g = Grade(lista);
            ClicaLinha(g, LinhaCom(g, "N° Duplicata", "NF000123"));
            S().roteiro.quando("TfForEditRemessa", [this, pasta](QDialog& r) {
                // The layout first, then the bank: the bank's billing of that layout.
                Escolhe(Campo<TfFrComboDataset>(r, "FrLayout")->cbDataSet, "400");
                Procura(Campo<TfFrEditCombo>(r, "FrBanco"), "BCO DO BRASIL S.A.");
                EXPECT_EQ(Campo<TfFrEditCombo>(r, "FrCobrReg")->GetValor_Texto(), "Banco do Brasil - CNAB 400");
                // The layout changed afterwards: the billing follows it.
                Escolhe(Campo<TfFrComboDataset>(r, "FrLayout")->cbDataSet, "240");
                EXPECT_EQ(Campo<TfFrEditCombo>(r, "FrCobrReg")->GetValor_Texto(), "Banco do Brasil - CNAB 240");
                Digita(Campo<QLineEdit>(r, "DirListBox_Destino"), QString::fromStdString(pasta.string()));
                EscolheNoSeletor(Campo<TfFrEditCombo>(r, "FrCarteira"), "Cobrança simples");
                EscolheNoSeletor(Campo<TfFrEditCombo>(r, "FrFaixaNum"), "Boletos 2027");
                captura(r, "remessa_reenvio");
                // The title already went to the bank: "Não" to sending it again.
                const size_t antes = marca();
                responde("já foram enviados em remessa", mrNo);
                Clica(Botao(r, "Gravar"));
                EXPECT_TRUE(viu("já foram enviados em remessa. Deseja enviá-los novamente", antes))
                    << mensagensDesde(antes);
                EXPECT_FALSE(viu("Não foi possível gerar o arquivo de remessa.", antes)) << mensagensDesde(antes);
                if (r.isVisible())
                    Clica(Botao(r, "Sair"));
            });
            Clica(Botao(lista, "Remessa de Boletos"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListTitulosReceber");
        EXPECT_TRUE(fs::is_empty(pasta)) << mensagensDesde(desde);
        EXPECT_EQ(S().dialogos.erros.size(), erros) << mensagensDesde(desde);
    });
}


} // namespace trandor::client::teste
