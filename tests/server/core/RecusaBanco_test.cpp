// Messages for writes the database refuses for the user's data, from real
// engine errors on an embedded database.
#include "server/core/RecusaBanco.h"

#include "platform/firebird/Attachment.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/server/ServidorTeste.h"

#include <gtest/gtest.h>

namespace fb = platform::firebird;
using platform::dataset::Value;
using trandor::server::MensagemRecusa;
using trandor::server::NomeCampo;

namespace {

// Drives refusals out of a real embedded database and checks the text MensagemRecusa makes of
// each, then checks the field names of NomeCampo on their own. The first test commits a parent and
// a child table with one row each, then runs each case in a transaction of its own that is rolled
// back, so that no case sees what another did. The second test needs no database. It covers the
// naming that also appears inside the messages of the first, as DESCRICAO turning into
// "Descrição".
TEST(RecusaBanco, CadaRecusaDoBancoTemSuaMensagem)
{
    // Only the database is needed here: the statements go through the attachment of banco() and no
    // request is sent.
    trandor::test::ServidorTeste srv(trandor::test::ServidorTeste::Opcoes{.iniciar = false});
    auto att = srv.banco();
    {
        fb::Transaction tx(*att);
        fb::Query(tx, "CREATE TABLE RB_PAI (RB_PAI_ID INTEGER NOT NULL PRIMARY KEY)").execute();
        // The foreign key of the next table names RB_PAI and the inserts need both tables, so each
        // CREATE is followed by a checkpoint before another statement leans on it.
        tx.checkpoint();
        fb::Query(tx, "CREATE TABLE RB_FILHO (RB_FILHO_ID INTEGER NOT NULL PRIMARY KEY, ID_INTERNO INTEGER UNIQUE,"
                      " DESCRICAO VARCHAR(80), NOME_FANTASIA VARCHAR(20) NOT NULL,"
                      " RB_PAI_ID INTEGER REFERENCES RB_PAI (RB_PAI_ID))")
            .execute();
        tx.checkpoint();
        fb::Query(tx, "INSERT INTO RB_PAI VALUES (1)").execute();
        // The cases collide with this row: key 1 and ID_INTERNO 7 are taken, and its reference to
        // parent 1 is what makes deleting that parent fail.
        fb::Query(tx, "INSERT INTO RB_FILHO VALUES (1, 7, 'a', 'b', 1)").execute();
        // Each case opens its own transaction, which would not see these rows if they were still
        // uncommitted.
        tx.commit();
    }
    struct Caso {
        const char* nome;
        std::string sql;
        std::vector<std::pair<std::string, Value>> params;
        // nullopt stands for an error that is not about the user's data, for which MensagemRecusa
        // must give no text at all.
        std::optional<std::string> esperado;
    };
    // The long texts break their limits by characters: 81 against VARCHAR(80), and an accented
    // name of 31 characters against VARCHAR(20), where the message must quote 20 and not a size in
    // bytes. RB_PAI_ID is spoken of as "Rb pai", without its _ID.
    const std::vector<Caso> casos = {
        {"chave primária", "INSERT INTO RB_FILHO (RB_FILHO_ID, NOME_FANTASIA) VALUES (1, 'x')", {},
         "Já existe um registro com este código."},
        {"única", "INSERT INTO RB_FILHO (RB_FILHO_ID, ID_INTERNO, NOME_FANTASIA) VALUES (2, 7, 'x')", {},
         "Já existe um registro com este código."},
        {"texto longo",
         "INSERT INTO RB_FILHO (RB_FILHO_ID, DESCRICAO, NOME_FANTASIA) VALUES (3, :DESCRICAO, :NOME_FANTASIA)",
         {{"DESCRICAO", Value{std::string(81, 'd')}}, {"NOME_FANTASIA", Value{std::string("x")}}},
         "O campo Descrição aceita no máximo 80 caracteres."},
        {"texto longo com acentos (contados em caracteres)",
         "UPDATE RB_FILHO SET NOME_FANTASIA = :NOME_FANTASIA WHERE RB_FILHO_ID = 1",
         {{"NOME_FANTASIA", Value{std::string("Açaí Logística Transportes Ltda")}}},
         "O campo Nome fantasia aceita no máximo 20 caracteres."},
        {"obrigatório", "INSERT INTO RB_FILHO (RB_FILHO_ID) VALUES (4)", {}, "O campo Nome fantasia é obrigatório."},
        {"referência inexistente", "INSERT INTO RB_FILHO (RB_FILHO_ID, NOME_FANTASIA, RB_PAI_ID) VALUES (5, 'x', 99)",
         {}, "O registro informado no campo Rb pai não existe."},
        {"registro em uso", "DELETE FROM RB_PAI WHERE RB_PAI_ID = 1", {},
         "O registro não pode ser alterado ou excluído: há outros registros que dependem dele."},
        {"outra falha", "SELECT 1 / 0 FROM RDB$DATABASE", {}, std::nullopt},
        {"outra falha", "SELECT NAO_EXISTE FROM RB_PAI", {}, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        fb::Transaction tx(*att);
        try {
            fb::Query q(tx, c.sql);
            for (const auto& [n, v] : c.params)
                q.set(n, v);
            // rfind from position 0 is a starts-with test: the two SELECT cases are opened, all
            // the others executed.
            if (c.sql.rfind("SELECT", 0) == 0)
                q.open();
            else
                q.execute();
            ADD_FAILURE() << "o banco aceitou";
        } catch (const fb::FirebirdError& e) {
            auto msg = MensagemRecusa(e);
            // Both sides are optional, so this compares the text when there is one and also fails
            // when a message appears for an error that should have none.
            EXPECT_EQ(msg, c.esperado) << e.what();
            // Both tables and their keys carry the prefix RB_, so finding it would mean that a raw
            // identifier got through; the "Rb pai" made by the naming rule does not match it.
            if (msg)   // the engine's own text never reaches the message
                EXPECT_EQ(msg->find("RB_"), std::string::npos);
        }
        // Runs also when the database accepted the statement, so the next case still finds just
        // the two committed rows.
        tx.rollback();
    }
    att->close();
}

TEST(RecusaBanco, NomeDoCampoEmPalavras)
{
    // A legend wins over the general rule, but only in the call that receives it: NOME is "Razão
    // social" with the table and plain "Nome" without.
    const trandor::server::LegendasCampos legendas{{"NOME", "Razão social"}};
    EXPECT_EQ(NomeCampo("DESCRICAO"), "Descrição");
    EXPECT_EQ(NomeCampo("ID_INTERNO"), "Código");
    EXPECT_EQ(NomeCampo("MUNICIPIOS_ID"), "Municípios");
    EXPECT_EQ(NomeCampo("OBSERVACAO_INTERNA"), "Observação interna");
    EXPECT_EQ(NomeCampo("NOME", &legendas), "Razão social");
    EXPECT_EQ(NomeCampo("NOME"), "Nome");
    // Shortened column names are written out in full, even when two words are run together as in
    // INSCESTADUAL.
    EXPECT_EQ(NomeCampo("DATA_VENC"), "Data vencimento");
    EXPECT_EQ(NomeCampo("INSCESTADUAL"), "Inscrição estadual");
}

} // namespace
