// Voiding of a CT-e number from the management list: the item by the pool
// letter, the voiding at the stub authority under layout 3.00 stored against
// the selected pool row, the refusal under 4.00 said plainly, a reason the
// component refuses, and a voiding registered but not stored on the server.
#include "tests/client/cte/BaseCTeTeste.h"

#include <QPlainTextEdit>
#include <QSpinBox>

#include "client/cte/uInutilizacaoCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uGridDBView.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

// Shared by the voiding tests. A test puts rows in the number pool, has the list void one through
// its button, and then judges the outcome by the requests the stub received, the messages recorded
// in dialogos and the row read back by SQL.
class InutilizacaoCTe : public BaseCTeTeste {
protected:
    void SetUp() override
    {
        BaseCTeTeste::SetUp();
        ligaAutoridade();
        num = std::make_unique<TfDmCTeNum>(dm.get());
    }
    // Takes things down in reverse order of building: the list was constructed with num, and num
    // with dm, so each goes before what it was given. Deleting a null list is harmless for a test
    // that opened none.
    void TearDown() override
    {
        delete lista;
        num.reset();
        BaseCTeTeste::TearDown();
    }

    // A pool row of the company with the number and letter; its key.
    int linhaDoPool(int numero, const std::string& letra)
    {
        EXPECT_TRUE(dm->GravaNum_Disponivel(numero));
        // Forces the letter whatever state the call above left. The row is found by number and
        // company only, so each number should be used once within a test.
        executa("UPDATE CONHECIMENTO_NUM SET C_STATUS = '" + letra + "' WHERE NUMERO = " + std::to_string(numero) +
                " AND EMPRESAS_ID = " + std::to_string(EmpresaId));
        return std::stoi(sql("SELECT CONHECIMENTO_NUM_ID FROM CONHECIMENTO_NUM WHERE NUMERO = " +
                             std::to_string(numero) + " AND EMPRESAS_ID = " + std::to_string(EmpresaId)));
    }

    // Callers write their pool rows first and open afterwards; a list left from an earlier call is
    // replaced.
    void abreLista()
    {
        delete lista;
        lista = new TfForListCTeGerenciamento(num.get());
        lista->Show();
    }
    void focaliza(int numero)
    {
        // The loop index counts from 0 while setRecNo counts from 1, so index 2 is record 3. The
        // same index goes to the grid, which relies on the grid showing the rows in the table's
        // raw order.
        auto& t = *num->FDMemTableCTeNum;
        for (int i = 0; i < t.rawRowCount(); ++i) {
            t.setRecNo(i + 1);
            if (cte_campos::Int(t, "NUMERO") == numero) {
                lista->fFrDbGrid->GridDBView->selecionaLinha(i);
                // Called by hand because no event loop turns between focusing the row and the
                // callers' checks of whether the button is enabled.
                lista->ApplicationEventsIdle();
                return;
            }
        }
        // This failure does not stop the test; the caller goes on with the table left at the last
        // row tried.
        ADD_FAILURE() << "number " << numero << " not in the list " << num->UltimoStatus << " "
                      << num->UltimaResposta.substr(0, 300) << " " << dialogos.resumo();
    }

    // "Inutilizar" on the number with the reason typed in the dialog; the
    // test's hook runs just before the dialog saves.
    void inutiliza(int numero, const std::string& motivo, std::function<void()> antes = {})
    {
        abreLista();
        focaliza(numero);
        // The handler refers to this call's arguments, so it serves only dialogs opened by the
        // click below. Its checks are EXPECT because ASSERT returns without a value and cannot be
        // used in a lambda that returns int.
        dialogos.aoExibirForm = [&](QDialog& f) {
            auto* d = qobject_cast<TfForEditCTeInutilizar*>(&f);
            if (!d) return static_cast<int>(QDialog::Rejected);
            // The range is the focused number alone: first and last are equal, and the first
            // cannot be edited.
            EXPECT_EQ(d->edNumIni->value(), numero);
            EXPECT_EQ(d->edNumFin->value(), numero);
            EXPECT_EQ(d->edModelo->value(), 57);
            EXPECT_TRUE(d->edNumIni->isReadOnly());
            d->memoMotivo->setPlainText(QString::fromStdString(motivo));
            if (antes) antes();
            d->Gravar();
            d->reject();   // the dialog closes after saving (it was never shown here)
            return d->result();
        };
        lista->nbiInutilizar->Click();
    }

    // An accepted voiding (cStat 102) whose range starts and ends at the number. Its nProt is the
    // protocol the success message must show.
    std::string retInut(int numero)
    {
        const std::string n = std::to_string(numero);
        return Soap("cteInutilizacaoCTResult",
                    "<retInutCTe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><infInut Id=\"ID135260000000009\">"
                    "<tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>102</cStat><xMotivo>Inutilização de número homologado"
                    "</xMotivo><cUF>35</cUF><ano>26</ano><CNPJ>12345678000195</CNPJ><mod>57</mod><serie>1</serie><nCTIni>" +
                        n + "</nCTIni><nCTFin>" + n + "</nCTFin><dhRecbto>2026-12-18T10:00:00-03:00</dhRecbto>"
                        "<nProt>135260000000009</nProt></infInut></retInutCTe>");
    }

    // The campos text goes into the SELECT as it is, so it may be an expression: joining C_STATUS
    // and STATUS checks two columns in one read.
    std::string pool(int numId, const std::string& campos)
    {
        return sql("SELECT " + campos + " FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_NUM_ID = " + std::to_string(numId));
    }

    std::unique_ptr<TfDmCTeNum> num;
    TfForListCTeGerenciamento* lista = nullptr;
    // 34 characters, above the minimum of 15 that the refusal test probes.
    const std::string motivo = "Numero pulado por falha no sistema";
};

} // namespace

TEST_F(InutilizacaoCTe, ItemPorLetraDoPool)
{
    struct Caso {
        std::string letra;
        bool habilitado;
    };
    // The position in this table ties letter to number: A is 10, S is 11, up to E at 18. Both
    // loops below must walk it in the same order.
    const std::vector<Caso> casos = {{"A", false}, {"S", false}, {"I", false}, {"C", false}, {"G", false},
                                     {"U", true},  {"D", true},  {"N", true},  {"E", true}};
    int numero = 10;
    for (const auto& c : casos) linhaDoPool(numero++, c.letra);
    abreLista();
    EXPECT_TRUE(lista->nbiInc->isHidden());
    EXPECT_TRUE(lista->nbiDel->isHidden());
    numero = 10;
    for (const auto& c : casos) {
        focaliza(numero++);
        EXPECT_EQ(lista->nbiInutilizar->isEnabled(), c.habilitado) << c.letra;
    }
}

TEST_F(InutilizacaoCTe, Leiaute300InutilizaEGravaNaLinhaDoPool)
{
    UsarVersaoCTeAnterior = true;
    const int id = linhaDoPool(120, "D");
    stub->rota("/CTeInutilizacao_3.00", "", retInut(120));
    dialogos.respostas = {mrYes};
    inutiliza(120, motivo);
    ASSERT_EQ(stub->quantidade(), 1u) << dialogos.resumo();
    EXPECT_NE(stub->recebidas()[0].body.find("<xJust>" + motivo + "</xJust>"), std::string::npos);
    EXPECT_TRUE(dialogos.viuMensagem("Numeração Inutilizada com Sucesso\r\rProtocolo :135260000000009"))
        << dialogos.resumo();
    EXPECT_TRUE(dialogos.viuMensagem("Inutilização gravada com sucesso"));
    EXPECT_EQ(pool(id, "C_STATUS || STATUS"), "IInutilizado");
    // COALESCE turns a null into 0, so this shows that voiding ties no CT-e to the pool row.
    EXPECT_EQ(pool(id, "COALESCE(CONHECIMENTO_ID, 0)"), "0");
    const std::string nome = sql("SELECT ARQ_NOME FROM CONHECIMENTO_XML WHERE CONHECIMENTO_NUM_ID = " + std::to_string(id));
    // The name is built from 35 (cUF), the 14 digits of the CNPJ, 57 (model), 1 (series), then the
    // first and last number padded to nine digits: 000000120 twice.
    EXPECT_EQ(nome, "351234567800019557" "1" "000000120000000120-ProcInutCTe.xml");
    EXPECT_NE(sql("SELECT ARQ_XML FROM CONHECIMENTO_XML WHERE CONHECIMENTO_NUM_ID = " + std::to_string(id))
                  .find("<procInutCTe"),
              std::string::npos);
    // The list shows the new state after the dialog.
    focaliza(120);
    EXPECT_FALSE(lista->nbiInutilizar->isEnabled());
}

TEST_F(InutilizacaoCTe, RecusasNadaGravam)
{
    struct Caso {
        std::string nome;
        bool leiaute300;
        std::string motivo;
        std::string mensagem;   // what the user is told
    };
    // The second reason has 14 characters, one short of the minimum, so it sits right at the
    // limit.
    const std::vector<Caso> casos = {
        {"leiaute 4.00", false, "Numero pulado por falha no sistema",
         "A SEFAZ não aceita a inutilização de numeração de CT-e na versão 4.00 do leiaute."},
        {"motivo de 14 caracteres", true, "12345678901234", "deve ter no minimo 15 caracteres"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        UsarVersaoCTeAnterior = c.leiaute300;
        // Messages would otherwise pile up over the cases, and the second could pass on text left
        // by the first.
        dialogos.mensagens.clear();
        dialogos.erros.clear();
        // A number per case, so that the second case gets a pool row of its own.
        const int numero = c.leiaute300 ? 130 : 131;
        const int id = linhaDoPool(numero, "D");
        stub->limpar();
        dialogos.respostas = {mrYes};
        inutiliza(numero, c.motivo);
        // Both refusals happen before anything is sent, so the authority sees no request and the
        // letter stays D.
        EXPECT_EQ(stub->quantidade(), 0u);
        EXPECT_NE(dialogos.resumo().find(c.mensagem), std::string::npos) << dialogos.resumo();
        EXPECT_NE(dialogos.resumo().find("Não foi possível gravar dados da inutilização"), std::string::npos);
        EXPECT_EQ(pool(id, "C_STATUS"), "D");
    }
}

TEST_F(InutilizacaoCTe, RegistradaMasNaoGravadaFicaGuardadaERepete)
{
    UsarVersaoCTeAnterior = true;
    const int id = linhaDoPool(140, "D");
    stub->rota("/CTeInutilizacao_3.00", "", retInut(140));
    dialogos.respostas = {mrYes};
    // The server goes down only after the list and the dialog have loaded. The stub authority
    // still answers, so the voiding is registered and just the storing fails.
    inutiliza(140, motivo, [this] { desligaServidor(); });
    EXPECT_EQ(stub->quantidade(), 1u);
    EXPECT_NE(dialogos.resumo().find("A inutilização foi registrada pela SEFAZ, mas não foi possível gravá-la no servidor."),
              std::string::npos)
        << dialogos.resumo();
    EXPECT_FALSE(dialogos.viuMensagem("Inutilização gravada com sucesso"));
    // The XML in the company's voiding folder; the store kept on disk.
    std::filesystem::path local;
    // Searched recursively because the file lies in subfolders, one of them named after the CNPJ.
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.path() / "XML" / "Inutilizadas"))
        if (e.path().filename() == "3512345678000195571000000140000000140-ProcInutCTe.xml")
            local = e.path();
    ASSERT_FALSE(local.empty());
    EXPECT_NE(local.string().find("/12345678000195/"), std::string::npos) << local;
    // The pending store must exist both in memory and as exactly one file on disk.
    ASSERT_EQ(num->GravacoesPendentes().size(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path() / "XML" / "Pendentes"),
                            std::filesystem::directory_iterator{}),
              1);

    religaServidor();
    // Bringing the server back stores nothing by itself: the letter is still D until the pending
    // store is repeated, which turns it to I.
    EXPECT_EQ(pool(id, "C_STATUS"), "D");
    EXPECT_TRUE(num->RepeteGravacaoPendente());
    EXPECT_EQ(pool(id, "C_STATUS"), "I");
}
