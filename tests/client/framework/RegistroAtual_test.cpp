// The record a list keeps across a reload of its rows: back on it while the
// rows hold it, the last row (or the row the load left) once it is gone, a
// picker over the same rows keeps its own while it is open and the list
// under it gets its record back when the picker closes.
#include "client/framework/uRegistroAtual.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace trandor::client;
namespace pd = platform::dataset;

namespace {

// The rows of a list as a reload brings them (controls disabled, as the
// data modules load): the keys given, in that order.
void Carrega(pd::Dataset& t, const std::vector<int64_t>& ids)
{
    t.disableControls();
    t.close();
    t.clearFields();
    t.addField({"ID", pd::FieldKind::Integer});
    t.addField({"NOME", pd::FieldKind::String});
    t.open();
    for (int64_t id : ids) t.appendRow({pd::Value(id), pd::Value(std::string("linha ") + std::to_string(id))});
    t.first();   // where a load from the wire leaves the cursor
    t.enableControls();
}

int64_t Atual(pd::Dataset& t) { return t.isEmpty() ? -1 : t.fieldByName("ID").asInteger(); }

} // namespace

TEST(RegistroAtual, ListaVoltaAoRegistroQueARecargaAindaTem)
{
    struct Caso {
        const char* descricao;
        std::vector<int64_t> depois;
        bool naUltima;
        int64_t esperado;
    } casos[] = {
        {"o mesmo registro, as mesmas linhas", {10, 20, 30, 40}, true, 20},
        {"outro na frente, outra ordem", {5, 40, 30, 20, 10}, true, 20},
        {"o registro excluído: a última linha", {10, 30, 40}, true, 40},
        {"o registro excluído, carga que fica na primeira", {10, 30, 40}, false, 10},
        {"o filtro o deixa de fora", {30}, true, 30},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        pd::Dataset t;
        QObject tela;   // goes before the rows it shows
        Carrega(t, {10, 20, 30, 40});
        auto* r = new TRegistroAtual(&t, [] { return std::string("ID"); }, &tela);
        ASSERT_EQ(TRegistroAtual::Do(&t), r);
        ASSERT_TRUE(t.locate({"ID"}, {pd::Value(int64_t{20})}));   // the clerk's click
        Carrega(t, c.depois);
        PosicionaAposCarga(t, c.naUltima);
        EXPECT_EQ(Atual(t), c.esperado);
    }
}

TEST(RegistroAtual, SemListaACargaVaiParaAUltimaLinha)
{
    pd::Dataset t;
    Carrega(t, {10, 20, 30});
    t.first();
    Carrega(t, {10, 20, 30});
    PosicionaAposCarga(t);
    EXPECT_EQ(Atual(t), 30);
    EXPECT_EQ(TRegistroAtual::Do(&t), nullptr);
}

TEST(RegistroAtual, SeletorSobreAMesmaListaGuardaOSeuEDevolveOdaLista)
{
    pd::Dataset t;
    Carrega(t, {10, 20, 30, 40});
    QObject lista;
    auto* daLista = new TRegistroAtual(&t, [] { return std::string("ID"); }, &lista);
    ASSERT_TRUE(t.locate({"ID"}, {pd::Value(int64_t{20})}));
    {
        QObject seletor;
        auto* doSeletor = new TRegistroAtual(&t, [] { return std::string("ID"); }, &seletor);
        EXPECT_EQ(TRegistroAtual::Do(&t), doSeletor);
        ASSERT_TRUE(t.locate({"ID"}, {pd::Value(int64_t{30})}));
        Carrega(t, {10, 20, 30, 40});
        PosicionaAposCarga(t);
        EXPECT_EQ(Atual(t), 30);
    }
    EXPECT_EQ(TRegistroAtual::Do(&t), daLista);
    // the picker's moves were moves of the rows both show: the list is on them too
    ASSERT_TRUE(t.locate({"ID"}, {pd::Value(int64_t{20})}));
    Carrega(t, {10, 20, 30, 40});
    PosicionaAposCarga(t);
    EXPECT_EQ(Atual(t), 20);
}
