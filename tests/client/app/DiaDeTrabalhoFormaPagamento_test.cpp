// The clerk's day, the payment form of a quick-entry CT-e: the wizard asks
// it with the choices of the CT-e screen's "Financeiro"; the form chosen is
// stored with the CT-e and printed on its DACTE ("A Pagar"), at the emission
// and again from the authorised XML; a CT-e saved without one keeps no
// invoice row (nor does its clone), and its DACTE prints no payment form at
// all, never "Pago".
// First: the fiscal models name a member "emit", which Qt's headers would turn into a macro.
#include "fiscal/print/FiscCTeDACTEFR.h"
#include "client/cte/uDmCTe.h"

#include "tests/client/app/DiaDeTrabalho.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <filesystem>

#include "client/cte/uLeituraCampos.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "tests/client/shell/CapturaTelas.h"
#include "tests/support/Pdf.h"

namespace trandor::client::teste {

namespace fs = std::filesystem;

namespace {

// NF-e of the sender (CNPJ 11.222.333/0001-81) with their check digits.
const char* const kNFeAPagar = "35241211222333000181550010000123481123456801";
const char* const kNFeSemForma = "35241211222333000181550010000123491123456906";

// The emission as the clerk answers it: "Emitir" on the number shown; the
// DACTE shown after the authority's answer is looked at (the payment form
// its page prints, into `forma`) and closed.
void EmiteAssim(std::string* forma)
{
    SessaoDoDia().roteiro.quando("TfForEditEmissao", [](QDialog& d) { Clica(Botao(d, "Emitir")); });
    SessaoDoDia().roteiro.quando("Conhecimento de Transporte Eletrônico", [forma](QDialog& previa) {
        if (forma && fDmCTe) *forma = cte_campos::Txt(fDmCTe->DACTE().Dados().cdsIdentificacao, "forPag");
        CapturaTela(previa, "dacte_forma_pagamento");
        previa.reject();
    });
}

// The row of the list's grid whose key is `id` (-1 when none).
int LinhaDoId(QTableView* g, int id)
{
    for (int i = 0; i < Linhas(g); ++i)
        if (g->model()->index(i, 0).data(Qt::UserRole).toInt() == id) return i;
    return -1;
}

} // namespace

class FormaPagamentoDoDia : public DiaDeTrabalho {
protected:
    // The quick entry filled page by page; `forma` on page 4 when given.
    void preencheAssistente(QDialog& w, const QString& produto, const char* nfe, const QString& forma)
    {
        Procura(Campo<TfFrEditCombo>(w, "FrCfop"), "6353");
        Procura(Campo<TfFrEditCombo>(w, "FrRemetente"), "Cerâmica Campinas Ltda");
        Procura(Campo<TfFrEditCombo>(w, "FrDestinatario"), "Distribuidora Carioca S.A.");
        Clica(Botao(w, "Próximo"));
        Digita(Campo<QLineEdit>(w, "edProdPredom"), produto);
        Digita(Campo<QWidget>(w, "edValCarga"), "5000,00");
        IncluiDetalhe(Campo<QWidget>(w, "FrListQuantCarga"), [](QDialog& q) {
            Escolhe(Campo<TfFrComboDataset>(q, "FrUnidade")->cbDataSet, "KG");
            Digita(Campo<QLineEdit>(q, "edTipMedida"), "PESO BRUTO");
            Digita(Campo<QWidget>(q, "edQuantidade"), "500,00");
        });
        Clica(Botao(w, "Próximo"));
        IncluiDetalhe(Campo<QWidget>(w, "FrNfe"), [nfe](QDialog& n) { Digita(Campo<QLineEdit>(n, "edChaveAcesso"), nfe); });
        Clica(Botao(w, "Próximo"));
        Digita(Campo<QWidget>(w, "edValTotPrestServ"), "800,00");
        Escolhe(Campo<TfFrComboDataset>(w, "FrSitTributaria")->cbDataSet, "00");
        auto* formas = Campo<TfFrComboDataset>(w, "FrFormaPag");
        ASSERT_NE(formas, nullptr) << "o assistente não pergunta a forma de pagamento";
        // The choices of the CT-e screen, and none chosen until the clerk chooses.
        QStringList itens;
        for (int i = 0; i < formas->cbDataSet->count(); ++i) itens << formas->cbDataSet->itemText(i);
        for (const char* f : {"Pago", "A pagar", "Outros"})
            EXPECT_TRUE(itens.contains(f)) << f << " não está entre " << itens.join(" | ").toStdString();
        EXPECT_LE(formas->GetValorToInteger(), 0) << "uma forma que o balconista não escolheu";
        if (!forma.isEmpty()) Escolhe(formas->cbDataSet, forma);
        captura(w, "assistente_forma_" + produto.toStdString());
    }

    // The DACTE printed again from the authorised XML the server keeps: the
    // list's "Exportar XML do CT-e" on the CT-e's row writes it as PDF to the
    // company's folder; its text.
    std::string dacteExportado(int id, const std::string& chave)
    {
        S().roteiro.quando("TfForListCTe", [this, id](QDialog& lista) {
            QTableView* g = Grade(lista);
            const int l = LinhaDoId(g, id);
            ASSERT_GE(l, 0) << "o CT-e " << id << " não está na lista";
            ClicaLinha(g, l);
            responde("Exportação concluída. Deseja abrir a pasta?", mrNo);
            Clica(Botao(lista, "Exportar XML do CT-e"));
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListCTe");
        const fs::path pdf = S().exportacoes / "Conhecimentos" / "PDF" / (chave + "-cte.pdf");
        EXPECT_TRUE(fs::exists(pdf)) << pdf;
        return fs::exists(pdf) ? trandor::test::pdfText(pdf) : std::string();
    }

    std::string chaveDo(const std::string& id)
    {
        return valor("SELECT CHAVE_ACESSO FROM CONHECIMENTO_NUM WHERE C_STATUS = 'A' AND CONHECIMENTO_ID = " + id);
    }
};

TEST_F(FormaPagamentoDoDia, AssistentePerguntaAFormaEODACTEMostraAEscolhida)
{
    PRECISA(cteDigitado);
    const size_t desde = marca();
    std::string impressa = "?";
    S().roteiro.quando("TfForListCTe", [this, desde, &impressa](QDialog& lista) {
        S().roteiro.quando("TfForEditCTe_Rapid", [this, &impressa](QDialog& w) {
            preencheAssistente(w, "Azulejo a pagar", kNFeAPagar, "A pagar");
            respondeEmissao();
            responde("Deseja emitir o CT-e?", mrYes);
            EmiteAssim(&impressa);
            Clica(Botao(w, "Gravar"));
        });
        Clica(Botao(lista, "Inclusão Rápida"));
        Clica(Botao(lista, "Sair"));
    });
    comando("ActListCTe");
    const std::string id = valor("SELECT CONHECIMENTO_ID FROM CONHECIMENTO WHERE PROD_PRED = 'Azulejo a pagar'");
    ASSERT_FALSE(id.empty()) << mensagensDesde(desde);
    EXPECT_EQ(valor("SELECT I.CAPTION FROM FATURA F JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = F.ITEMSCOMBO_ID_FORMA_PGTO"
                    " WHERE F.CONHECIMENTO_ID = " + id),
              "A pagar");
    const std::string chave = chaveDo(id);
    ASSERT_EQ(chave.size(), 44u) << "o CT-e não foi autorizado; " << mensagensDesde(desde);
    // The DACTE of the emission, and the one printed again from the stored XML.
    EXPECT_EQ(impressa, "A Pagar");
    const std::string texto = dacteExportado(std::stoi(id), chave);
    EXPECT_NE(texto.find("FORMA DE PAGAMENTO"), std::string::npos);
    EXPECT_NE(texto.find("A Pagar"), std::string::npos) << texto.substr(0, 1500);
}

TEST_F(FormaPagamentoDoDia, SemFormaNaoGuardaFaturaNemNoCloneEODACTENaoDizPago)
{
    PRECISA(cteDigitado);
    const size_t desde = marca();
    S().roteiro.quando("TfForListCTe", [this](QDialog& lista) {
        S().roteiro.quando("TfForEditCTe_Rapid", [this](QDialog& w) {
            preencheAssistente(w, "Azulejo sem forma", kNFeSemForma, {});
            responde("Deseja emitir o CT-e?", mrNo);
            Clica(Botao(w, "Gravar"));
        });
        Clica(Botao(lista, "Inclusão Rápida"));
        // The CT-e saved, not emitted: cloned from the list.
        QTableView* g = Grade(lista);
        const int l = LinhaCom(g, "Produto predominante", "Azulejo sem forma");
        std::string vistas;
        for (int i = 0; i < Linhas(g); ++i) vistas += Celula(g, i, "Produto predominante").toStdString() + " | ";
        ASSERT_GE(l, 0) << "o CT-e da inclusão rápida não está na lista: " << vistas;
        ClicaLinha(g, l);
        Clica(Botao(lista, "Clonar"));
        Clica(Botao(lista, "Sair"));
    });
    comando("ActListCTe");
    const auto ids = linhas("SELECT CONHECIMENTO_ID AS ID FROM CONHECIMENTO WHERE PROD_PRED = 'Azulejo sem forma'"
                            " ORDER BY CONHECIMENTO_ID");
    ASSERT_EQ(ids.size(), 2u) << "o CT-e e o seu clone; " << mensagensDesde(desde);
    for (const auto& r : ids)
        EXPECT_EQ(valor("SELECT COUNT(*) FROM FATURA WHERE CONHECIMENTO_ID = " + r.at("ID")), "0")
            << "uma fatura vazia guardada para o CT-e " << r.at("ID");

    // The CT-e emitted from the list (its clone has no NF-e to go with:
    // a clone takes no documents): its DACTE says no payment form.
    const int original = std::stoi(ids[0].at("ID"));
    const int clone = std::stoi(ids[1].at("ID"));
    std::string impressa = "?";
    S().roteiro.quando("TfForListCTe", [this, original, &impressa](QDialog& lista) {
        QTableView* g = Grade(lista);
        const int l = LinhaDoId(g, original);
        ASSERT_GE(l, 0) << "o CT-e não está na lista";
        ClicaLinha(g, l);
        respondeEmissao();
        EmiteAssim(&impressa);
        Clica(Botao(lista, "Emitir"));
        Clica(Botao(lista, "Sair"));
    });
    comando("ActListCTe");
    const std::string chave = chaveDo(std::to_string(original));
    ASSERT_EQ(chave.size(), 44u) << "o CT-e não foi autorizado; " << mensagensDesde(desde);
    EXPECT_EQ(impressa, "") << "o DACTE da emissão mostra uma forma de pagamento que ninguém escolheu";
    const std::string texto = dacteExportado(original, chave);
    EXPECT_NE(texto.find("FORMA DE PAGAMENTO"), std::string::npos);
    EXPECT_EQ(texto.find("Pago"), std::string::npos) << texto.substr(0, 1500);
    for (int id : {original, clone})
        EXPECT_EQ(valor("SELECT COUNT(*) FROM FATURA WHERE CONHECIMENTO_ID = " + std::to_string(id)), "0");
}

} // namespace trandor::client::teste
