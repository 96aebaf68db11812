// bench_importa_nfe: 500 NF-e files (an issuer's nfeProc each, 3 product
// lines, one volume) read from a folder (median of several loads), then
// imported as CT-e through the selection dialog against the real server:
// one CT-e per NF-e, and grouped into 10 sender and recipient pairs (time of
// one run each, CT-e stored checked); no goals of their own. BENCH_QUICK:
// 20 NF-e. Other arguments are ignored.
#include "bench/Objetivos.h"
#include "bench/Semeadura.h"
#include "tests/client/shell/ClienteNoServidor.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uForSelecionaNFe.h"
#include "client/cte/uImportaNFe.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/fiscal/nfe/NFeFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace trandor::client;
using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;
namespace fx = trandor::test::nfe;

namespace {

// The files are generated in a temp folder, read several times for a median, and then imported
// twice through the client's own import code, with a dialog service that answers in place of the
// user. Each import works for a company created just before it, so the CT-e it stores can be
// counted apart from those of the other. A wrong count, in the reading or in the import, ends the
// program with code 1 before the figure of that step is reported.
const int kNotas = trandor::bench::Tamanho(500, 20);

// Ticks every NF-e (grouped or not) and imports; every box is answered with its first button.
class TDialogosBench : public TServicoDialogos {
public:
    // Set by main before each import and copied to the dialog's check box in ExibeModal.
    bool agrupar = false;
    // Answers at once, so no message can hold up the run, and prints the text so that it is not
    // lost.
    int Mensagem(const std::string& t, TTipoMensagem, unsigned, int, int) override
    {
        std::printf("  mensagem: %s\n", t.c_str());
        return mrOk;
    }
    void TrataErroForm(const std::string& m, const std::string& d) override
    {
        std::printf("  erro: %s %s\n", m.c_str(), d.c_str());
    }
    // Drives the selection dialog without showing it. A dialog of another type is rejected. The
    // ticks and the grouping must be set before the click, which runs the button's handlers before
    // it returns, so result() already holds the outcome.
    int ExibeModal(QDialog& f) override
    {
        auto* s = qobject_cast<TfForSelecionaImpNFe*>(&f);
        if (!s)
            return QDialog::Rejected;
        s->StringGridFixedCellClick();
        s->Cb_AgruparNFe->setChecked(agrupar);
        s->BitBtn2->click();
        return s->result();
    }
    std::string InputData(const std::string&, const std::string&) override { return {}; }
};

double ms(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Reads through an attachment and a transaction of its own, so it counts only what the server has
// committed. A result that is not an integer counts as 0.
int64_t contaCTe(trandor::test::ServidorTeste& srv, int64_t empresa)
{
    auto b = srv.banco();
    Transaction tx(*b);
    Value v = Query(tx, "SELECT COUNT(*) FROM CONHECIMENTO WHERE EMP_EMITENTE_ID = " + std::to_string(empresa)).scalar();
    tx.commit();
    auto n = std::get_if<int64_t>(&v);
    return n ? *n : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks the platform when it is built; offscreen needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    QApplication app(qargc, argv);
    (void)argc;
    trandor::test::TempDir pasta("trandor-bench-nfe");
    // Ten recipients with valid, distinct documents (the server checks their digits).
    for (int i = 0; i < kNotas; ++i) {
        fx::NFe n;
        n.nNF = 10000 + i;
        // Ten documents in rotation: 500 files give 50 per recipient, 20 give 2. This is where the
        // 10 CT-e expected from the grouped import come from, and it takes at least ten files to
        // reach them.
        n.dest.doc = trandor::bench::CNPJValido(i % 10);
        n.prods = {{"Parafuso", "CX", "12.0000"}, {"Porca", "UN", "250.0000"}, {"Arruela", "UN", "90.0000"}};
        trandor::test::writeFile(pasta / ("nfe-" + std::to_string(i) + ".xml"), fx::Xml(n));
    }

    // reading the folder
    std::vector<double> leituras;
    // A new list on each pass, so no load finds notes from the one before.
    for (int r = 0; r < 7; ++r) {
        fisc::nfe::TNotasFiscais notas;
        const auto t0 = std::chrono::steady_clock::now();
        const int n = notas.LoadFromFolder(pasta.path());
        leituras.push_back(ms(t0));
        if (n != kNotas) {
            std::printf("leitura incompleta: %d de %d\n", n, kNotas);
            return 1;
        }
    }
    // With seven sorted times, index 3 has three on each side, so a slow first read does not move
    // the figure. The 7 and the 3 have to change together.
    std::sort(leituras.begin(), leituras.end());
    std::printf("leitura de %d arquivos de NF-e: mediana %.1f ms (7 leituras)\n", kNotas, leituras[3]);
    trandor::bench::Figura("folder of " + std::to_string(kNotas) + " NF-e files read", leituras[3], "ms");

    // importing through the real server
    trandor::test::ServidorTeste srv;
    trandor::test::TempDir home("trandor-bench-nfe-home");
    InicializaDiretorios(home.path());
    trandor::client::teste::ApontaClienteAo(srv);
    TDialogosBench dialogos;
    // Takes the address of a local object, so it is set back to null at the end, before that
    // object goes away.
    SetDialogos(&dialogos);
    for (bool agrupar : {false, true}) {
        int64_t empresa = 0;
        {
            // The inner block releases the query, the transaction and the attachment before the
            // import is timed.
            auto b = srv.banco();
            Transaction tx(*b);
            // The insert sends 0 as the id, and the id used from here on is the one the database
            // returns.
            Query emp(tx, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME, ID_INTERNO) VALUES (0, 'Bench', 1) RETURNING EMPRESAS_ID");
            emp.execute();
            empresa = std::get<int64_t>(emp.returnedValue("EMPRESAS_ID"));
            tx.commit();
        }
        EmpresaId = static_cast<int>(empresa);
        TfDmCTe dm;
        TImportaNFe imp(dm);
        // Answers the choice of folder with the generated one.
        imp.EscolhePasta = [&] { return pasta.path(); };
        dialogos.agrupar = agrupar;
        const auto t0 = std::chrono::steady_clock::now();
        imp.ImportarNfe();
        const double t = ms(t0);
        const int64_t esperados = agrupar ? 10 : kNotas;
        // The rows in the database and the importer's own count must both match, so a partial
        // import never passes for a fast one.
        if (contaCTe(srv, empresa) != esperados || imp.CTeGravados != esperados) {
            std::printf("importação incompleta: %lld CT-e de %lld\n", static_cast<long long>(contaCTe(srv, empresa)),
                        static_cast<long long>(esperados));
            return 1;
        }
        std::printf("importação de %d NF-e %s: %.1f s (%lld CT-e, %.1f ms por NF-e)\n", kNotas,
                    agrupar ? "agrupadas por par" : "uma a uma", t / 1000.0, static_cast<long long>(esperados),
                    t / kNotas);
        // Divided by NF-e in both modes, so the two can be compared: 25 s for 500 files is 50 ms
        // each, even when they end up in 10 CT-e.
        trandor::bench::Figura(std::string("NF-e imported as CT-e, ") + (agrupar ? "grouped by pair" : "one by one") +
                                   ", per NF-e",
                               t / kNotas, "ms");
    }
    SetDialogos(nullptr);
    return 0;
}
