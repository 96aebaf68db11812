// Makes the real server refuse the saves of one table while a test wants it:
// a trigger raises a database exception on insert and update while the
// table TESTE_RECUSA holds a row, so the server answers the save with an
// error and rolls it back, as it does for any refusal of the database.
//
//   RecusaGravacao recusa(*srv, "CONHECIMENTO");   // refused from here on
//   recusa.Libera();                              // accepted again
#pragma once
#include <string>

#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/server/ServidorTeste.h"

namespace trandor::client::teste {

class RecusaGravacao {
public:
    RecusaGravacao(trandor::test::ServidorTeste& srv, const std::string& tabela) : srv_(srv)
    {
        if (!existe("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TESTE_RECUSA'")) {
            executa("CREATE TABLE TESTE_RECUSA (ATIVA INTEGER)");
            executa("CREATE EXCEPTION E_TESTE_RECUSA 'Gravação recusada pelo banco de dados'");
        }
        for (const std::string& s :
             {"CREATE OR ALTER TRIGGER T_TESTE_RECUSA_" + tabela + " FOR " + tabela +
                  " ACTIVE BEFORE INSERT OR UPDATE POSITION 99 AS BEGIN"
                  " IF (EXISTS (SELECT 1 FROM TESTE_RECUSA)) THEN EXCEPTION E_TESTE_RECUSA; END",
              std::string("DELETE FROM TESTE_RECUSA"), std::string("INSERT INTO TESTE_RECUSA (ATIVA) VALUES (1)")})
            executa(s);
    }
    void Libera() { executa("DELETE FROM TESTE_RECUSA"); }

private:
    bool existe(const std::string& s)
    {
        auto b = srv_.banco();
        platform::firebird::Transaction tx(*b);
        const auto v = platform::firebird::Query(tx, s).scalar();
        tx.commit();
        return std::get<int64_t>(v) > 0;
    }
    void executa(const std::string& s)
    {
        auto b = srv_.banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query(tx, s).execute();
        tx.commit();
    }
    trandor::test::ServidorTeste& srv_;
};

} // namespace trandor::client::teste
