// Payment terms: cash or instalments, the number of instalments, the
// surcharge, and the instalment rows edited inside the term's screen and
// saved nested in it; the instalments can be generated from the quantity.
#include "client/registers/uCadastros.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/shell/uTrataErros.h"
#include "common/uFuncoes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QToolButton>

namespace trandor::client {

namespace {

using E = TEditor;
using R = TTipoRegra;

// The static local is filled by the lambda on the first call only, so the reference handed out
// stays valid for the rest of the run.
const TDeclEdicao& edicaoParcela()
{
    static const TDeclEdicao e = [] {
        TDeclEdicao e;
        e.CustomName = "CONDPAGDET";
        e.Chave = "CONDPAG_DET_ID";
        e.Titulo = "Condições de Pagamento - Detalhes";
        e.Campos = {Cp("PAGO", "Baixado", E::Check, "Cb_Pago").Itens({"Gerar como Baixado"}).Modo(cmCheckB_Boolean),
                    Cp("NUM_PARCELA", "N° Parcela", E::Spin, "Ed_Num_Parcela", "N° Parcela"),
                    Cp("DIAS_INTERVALO", "Dias Intervalo", E::Spin, "Ed_Dias_Intervalo", "Intervalo"),
                    Cp("PERC_AMORTIZACAO", "% Amortização", E::Moeda, "Ed_Perc_Amortizacao", "% Amortização").Dec(4)};
        // The share and the settled flag carry no rule here; only the number and the interval are
        // checked.
        e.Regras = {{R::ValorPositivo, "NUM_PARCELA"}, {R::ValorPositivo, "DIAS_INTERVALO"}};
        return e;
    }();
    return e;
}

// Shows the same four fields that edicaoParcela edits, under the same key; a field added to one
// usually belongs in the other.
const TDeclGrade& gradeParcelas()
{
    static const TDeclGrade g{"CONDPAGDET", "CONDPAG_DET_ID",
                              {{"NUM_PARCELA", "N° Parcela", tdNenhum, ta_Direita},
                               {"DIAS_INTERVALO", "Dias Intervalo", tdNenhum, ta_Direita},
                               {"PERC_AMORTIZACAO", "% Amortização", tdNenhum, ta_Direita},
                               {"PAGO", "Baixado"}},
                              false};
    return g;
}

} // namespace

// Replaces the instalments of the open term by `quantidade` equal shares of
// 100 % (two decimals; the last one takes the rest, so they add up to 100.00),
// 30 days apart, settled or not as the term's type says.
void GeraParcelas(platform::dataset::Dataset& parcelas, int quantidade, const QString& tipo)
{
    // The old rows go before the quantity is looked at, so a quantity of zero empties the term
    // instead of leaving it as it was.
    while (!parcelas.isEmpty()) {
        parcelas.first();
        parcelas.deleteRow();
    }
    // Also keeps the division below from a zero divisor.
    if (quantidade <= 0) return;
    // With 3 instalments the share is 33.33 and the last one 33.34; with 6 it is 16.67 and the
    // last one 16.65, so the rest can be smaller as well as larger.
    const Currency parte = ArredondaMoeda(Currency::fromInt(100) / Currency::fromInt(quantidade));
    Currency soma;
    for (int k = 1; k <= quantidade; ++k) {
        // At this point soma holds only the shares already handed out, which is why p is added to
        // it afterwards.
        const Currency p = k < quantidade ? parte : Currency::fromInt(100) - soma;
        soma += p;
        parcelas.append();
        // All generated rows carry key 0, as do those added by hand in the list, so the key cannot
        // tell new rows apart; NUM_PARCELA does.
        parcelas.fieldByName("CONDPAG_DET_ID").setInteger(0);
        parcelas.fieldByName("PERC_AMORTIZACAO").setCurrency(p);
        parcelas.fieldByName("DIAS_INTERVALO").setInteger(30);
        parcelas.fieldByName("NUM_PARCELA").setInteger(k);
        // The texts must equal the items of cbTipo. With no type chosen the text is empty, neither
        // branch runs and PAGO is left as append gave it.
        if (tipo == "À VISTA") parcelas.fieldByName("PAGO").setString("S");
        else if (tipo == "À PRAZO") parcelas.fieldByName("PAGO").setString("N");
        parcelas.post();
    }
}

namespace {

TDeclCadastro condPag()
{
    TDeclCadastro d;
    d.Stem = "CondPag";
    d.Classe = "TfSMCondPag";
    d.Recurso = "CondPag";
    d.Titulo = "Condições de Pagamento";
    d.Acao = "ActListCondPag";
    d.Listagem = TListagem_CondPag;
    d.PorEmpresa = true;
    d.Tabela = "CONDPAG";
    // The name "CondPagDet" ties three places together: this detail, the dataset the button fills
    // and the list mounted in the "Integração" group.
    d.Detalhes = {{"CondPagDet", "CONDPAG_ID", "CONDPAG_ID", {"PERC_AMORTIZACAO"}}};
    d.Decimais = {"PERC_ACRESC"};
    auto& e = d.Edicao;
    e.CustomName = "CONDPAG";
    e.Chave = "CONDPAG_ID";
    e.Titulo = d.Titulo;
    e.Grupos = {"Dados", "Integração"};
    e.Campos = {Cp("NOME", "Nome", E::Texto, "edDescricao", "Descrição").Tam(200),
                Cp("TIPO", "Tipo", E::Combo, "cbTipo", "Tipo").Itens({"À VISTA", "À PRAZO"}).Modo(cmCb_TipoCondicao),
                Cp("QUANT_PARC", "Qtd Parcelas", E::Spin, "edQtdParcelas", "Quantidade de Parcelas"),
                Cp("PERC_ACRESC", "Acréscimo (%)", E::Spin, "edPercAcrescimo", "% Acréscimo")};
    e.Regras = {{R::Nome, "NOME"}};
    e.MontaEdicao = [](TfForEditCadastro& f) {
        auto* bt = new QToolButton(&f);
        bt->setObjectName("BtGeraAmortizacao");
        bt->setText("Gerar");
        bt->setToolTip("Gera detalhes da amortização de forma automática");
        f.Grupo("Dados")->addRow(bt);
        f.RegistraEditor("BtGeraAmortizacao", bt);
        // Generating uses what the editors hold at the click, saved or not, and discards
        // instalments edited by hand. Changing the quantity or the type alone does not touch the
        // rows.
        QObject::connect(bt, &QToolButton::clicked, &f, [&f] {
            ExecutaProtegido([&f] {
                // Without an open detail the click does nothing.
                if (auto* parcelas = f.Dm->Detalhe("CondPagDet"))
                    GeraParcelas(*parcelas, f.Ed<QSpinBox>("edQtdParcelas")->value(),
                                 f.Ed<QComboBox>("cbTipo")->currentText());
            });
        });
        auto* lista = MontaListaDetalhe(f, "Integração", edicaoParcela(), gradeParcelas(), "CondPagDet", "",
                                        "FrListCondPag_Det");
        lista->ChaveNegativa = false;     // a new instalment goes with key 0
        lista->ExclusaoMultipla = false;  // the current instalment, on the client only
        lista->nbiSair->hide();
    };
    // Index -1 leaves the type blank, so the user has to pick one rather than inherit the first
    // item.
    e.AoIncluir = [](TfForEditCadastro& f) { f.Ed<QComboBox>("cbTipo")->setCurrentIndex(-1); };
    d.Grade = {"CONDPAG", "CONDPAG_ID",
               {{"NOME", "Nome"},
                {"TIPO_CAPTION", "Tipo"},
                {"QUANT_PARC", "Qtd. Parcelas", tdNenhum, ta_Direita},
                {"PERC_ACRESC", "% Acréscimo", tdNenhum, ta_Direita}}};
    return d;
}

} // namespace

// The list keeps a bare pointer, so the declaration must outlive it; the static local is built on
// the first call and never moves.
void DeclaraCadastrosCondPag(std::vector<const TDeclCadastro*>& r)
{
    static const TDeclCadastro c = condPag();
    r.push_back(&c);
}

} // namespace trandor::client
