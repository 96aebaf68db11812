// A growing office for the server's tests and benchmarks: a company with
// the default chart of accounts and 50 clients, then as many titles, entries
// made by hand and CT-e as asked, written straight to the database in the
// shape the server's saves give them (for sizes a REST save would take long
// to reach).
//
//   trandor::test::Escritorio e(*srv.banco());
//   e.titulos(0, 300);   // titles 0..299 (a fifth payable): two instalments each, a third partly settled
//   e.lancamentos(600);
//   e.conhecimentos(0, 300);
#pragma once
#include "bench/Semeadura.h"
#include "common/DateTime.h"
#include "platform/firebird/Attachment.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/db/uDadosPadrao.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace trandor::test {

namespace detail_escritorio {

using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;

// Runs an INSERT whose RETURNING clause puts the new key first, and answers that key. The callers
// write 0 as the key in the statement, so the returned one is what later rows must refer to.
// std::get throws when the column doesn't come back as int64_t, null included.
inline int64_t insere(Query& q)
{
    q.execute();
    return std::get<int64_t>(q.returned().field(0).value());
}

// Null, or a value of another type, comes back as 0, so the caller cannot tell "nothing found"
// from a stored zero.
inline int64_t escalar(Transaction& tx, const std::string& sql)
{
    Value v = Query(tx, sql).scalar();
    auto i = std::get_if<int64_t>(&v);
    return i ? *i : int64_t{0};
}

// MIN gives one row even when nothing matches: its null then becomes 0 through escalar, with no
// error. With several matches the lowest id wins. Both texts are joined into the SQL as they
// stand, so they must hold no apostrophe.
inline int64_t item(Transaction& tx, const std::string& caption, const std::string& grupo)
{
    return escalar(tx, "SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = '" + grupo + "' AND CAPTION = '" +
                           caption + "'");
}

} // namespace detail_escritorio

// The company's rows, written as the server's saves write them.
class Escritorio {
    using Query = platform::firebird::Query;
    using Transaction = platform::firebird::Transaction;
    using Value = platform::dataset::Value;

public:
    // Works in two transactions with the chart of accounts loaded between them. A throw after the
    // first commit leaves the company in the database.
    explicit Escritorio(platform::firebird::Attachment& banco) : banco_(banco)
    {
        Transaction tx(banco_);
        Query emp(tx, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME, ID_INTERNO) VALUES (0, 'Escritório', 1)"
                      " RETURNING EMPRESAS_ID");
        empresa = detail_escritorio::insere(emp);
        // CarregaPlanoContas is handed the attachment and not tx, so the company has to be
        // committed for another transaction to see it.
        tx.commit();
        std::string erro;
        if (!trandor::serverdb::CarregaPlanoContas(banco_, empresa, &erro))
            throw std::runtime_error("plano de contas: " + erro);
        // Begun only after the chart is loaded, so that its accounts are visible here even under
        // snapshot isolation.
        Transaction t2(banco_);
        const std::string e = std::to_string(empresa);
        analiticas_.clear();
        // The order fixes which accounts stand at positions 0 and 1, the pair that linha uses for
        // each title line.
        Query contas(t2, "SELECT PLANO_CONTAS_ID FROM PLANO_CONTAS WHERE EMPRESAS_ID = " + e +
                             " AND CONTA_ANALITICA = 'S' ORDER BY ESTRUTURAM");
        auto ds = contas.open();
        for (ds.first(); !ds.eof(); ds.next())
            analiticas_.push_back(ds.field(0).asInteger());
        // linha indexes the first two accounts and lancamentos takes remainders by the size, so an
        // empty list must not get past this point.
        if (analiticas_.size() < 4)
            throw std::runtime_error("plano de contas sem contas analíticas");
        receber_ = detail_escritorio::item(t2, "A Receber", "Lan_Tipo");
        pagar_ = detail_escritorio::item(t2, "A Pagar", "Lan_Tipo");
        bruto_ = detail_escritorio::item(t2, "Valor bruto", "MovContab_NatValor");
        baixa_ = detail_escritorio::item(t2, "Baixa", "MovContab_NatValor");
        debito_ = detail_escritorio::item(t2, "Débito", "MovContab_TipoLan");
        credito_ = detail_escritorio::item(t2, "Crédito", "MovContab_TipoLan");
        const int64_t tipoCliente = detail_escritorio::item(t2, "Cliente", "TipoCadastro_Cliente");
        Query cli(t2, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, ID_INTERNO, NOME, TIPO_PESSOA, CNPJ,"
                      " TIPOCADASTRO_ID, STATUS) VALUES (0, :E, :N, :NOME, 'J', :CNPJ, :TIPO, 'S') RETURNING CLIENTES_ID");
        // The count must stay in step with the "% 50" in titulos and conhecimentos, which index
        // clientes_ without another check.
        for (int i = 0; i < 50; ++i) {
            cli.set("E", Value{empresa});
            cli.set("N", Value{int64_t{i + 1}});
            cli.set("NOME", Value{"Cliente " + std::to_string(i + 1)});
            cli.set("CNPJ", Value{trandor::bench::CNPJValido(i)});
            cli.set("TIPO", Value{tipoCliente});
            clientes_.push_back(detail_escritorio::insere(cli));
        }
        t2.commit();
    }

    // Titles n0 .. n1-1, receivable but every fifth payable: two
    // instalments each with their gross line; the first instalment of every
    // third title settled.
    void titulos(int n0, int n1)
    {
        // One transaction for the whole range: nothing is committed until the last title is
        // written.
        Transaction tx(banco_);
        Query t(tx, "INSERT INTO TITULO (TITULO_ID, EMPRESAS_ID, LAN_NAT_ID, CLIENTES_ID, NUMERO_DOCUMENTO,"
                    " NUMERO_DUPLICATA) VALUES (0, :E, :NAT, :CLI, :DOC, '1/2') RETURNING TITULO_ID");
        // :V stands twice, so one set fills both DATA_VENC and DATA_VENC_REAL.
        Query p(tx, "INSERT INTO TITULO_MOV (TITULO_MOV_ID, TITULO_ID, EMPRESAS_ID, INDICE, DATA_LAN, DATA_VENC,"
                    " DATA_VENC_REAL, DATA_PAG) VALUES (0, :T, :E, :I, :L, :V, :V, :P) RETURNING TITULO_MOV_ID");
        Query m(tx, "INSERT INTO MOV_CONTABIL (MOV_CONTABIL_ID, EMPRESAS_ID, TITULO_MOV_ID, DATA_LAN, VALOR,"
                    " NAT_VALOR_ID, TIPO_LAN_CONTAB_ID, PLANO_CONTAS_DEB_ID, PLANO_CONTAS_CRED_ID, FLAG_BAIXA, HIST_VAR)"
                    " VALUES (0, :E, :TM, :L, :V, :NAT, :TIPO, :DEB, :CRED, :B, 'VLR DOC.')");
        const trandor::Date inicio{2024, 1, 1};
        for (int i = n0; i < n1; ++i) {
            t.set("E", Value{empresa});
            // Titles 4, 9, 14 and so on are payable.
            t.set("NAT", Value{i % 5 == 4 ? pagar_ : receber_});
            t.set("CLI", Value{clientes_[static_cast<size_t>(i % 50)]});
            // The number follows i, so successive calls need ranges that don't overlap to keep it
            // distinct: 0..300 gives 1 to 300, and the next call starts at 300.
            t.set("DOC", Value{int64_t{i + 1}});
            const int64_t titulo = detail_escritorio::insere(t);
            // Issue dates run from 2024-01-01 to 2025-11-30, then start over: title 700 has the
            // date of title 0.
            const trandor::Date lan = inicio.addDays(i % 700);
            for (int k = 1; k <= 2; ++k) {
                const bool paga = k == 1 && i % 3 == 0;
                p.set("T", Value{titulo});
                p.set("E", Value{empresa});
                p.set("I", Value{int64_t{k}});
                p.set("L", Value{lan});
                p.set("V", Value{lan.addDays(30 * k)});
                // Only the first instalment can be paid, so lan + 30 is also its due date; an open
                // one gets a null payment date.
                p.set("P", paga ? Value{lan.addDays(30)} : Value{});
                const int64_t parcela = detail_escritorio::insere(p);
                // Amounts go from 500.00 to 596.00 in steps of 1.00: title 5 has 50500 centavos,
                // 505.00, in each instalment.
                linha(m, parcela, lan, 50000 + 100 * (i % 97), bruto_, debito_, "N");
                if (paga)
                    linha(m, parcela, lan.addDays(30), 50000 + 100 * (i % 97), baixa_, credito_, "S");
            }
        }
        tx.commit();
    }

    // Entries made by hand, spread over two years and the analytic accounts.
    void lancamentos(int n)
    {
        Transaction tx(banco_);
        Query m(tx, "INSERT INTO MOV_CONTABIL (MOV_CONTABIL_ID, EMPRESAS_ID, DATA_LAN, VALOR, PLANO_CONTAS_DEB_ID,"
                    " PLANO_CONTAS_CRED_ID, HIST_VAR) VALUES (0, :E, :D, :V, :DEB, :CRED, 'Lançamento')");
        const trandor::Date inicio{2024, 1, 1};
        const size_t n_ = analiticas_.size();
        for (int i = 0; i < n; ++i) {
            m.set("E", Value{empresa});
            m.set("D", Value{inicio.addDays(i % 730)});
            // Raw units are ten-thousandths: i = 0 gives 12500, or 1.25, and i = 996 gives 997.25,
            // after which the values repeat.
            m.set("V", Value{trandor::Currency::fromRaw(int64_t{10000} * (1 + i % 997) + 2500)});
            m.set("DEB", Value{analiticas_[static_cast<size_t>(i) % n_]});
            // The factor 7 walks the accounts in another order than the debit side: with 10
            // accounts, entries 0, 1 and 2 pair 0 with 3, 1 with 0 and 2 with 7.
            m.set("CRED", Value{analiticas_[static_cast<size_t>(i * 7 + 13) % n_]});
            m.execute();
        }
        tx.commit();
    }

    // Numbered, authorised CT-e n0+1 .. n1 of the company.
    void conhecimentos(int n0, int n1)
    {
        Transaction tx(banco_);
        // :R is used twice, making the sender also the CLI_TOMADOR_ID.
        Query c(tx, "INSERT INTO CONHECIMENTO (CONHECIMENTO_ID, EMP_EMITENTE_ID, SERIE, DATA_EMISS, CLI_REMETENTE_ID,"
                    " CLI_DESTINATARIO_ID, CLI_TOMADOR_ID, MUNICIPIOS_ID_ORIGEM, MUNICIPIOS_ID_DESTINO, VAL_TOTPREST,"
                    " VAL_RECEB, VAL_CARGA, PESO_CARGA) VALUES (0, :E, '1', CURRENT_DATE, :R, :D, :R, :MO, :MD,"
                    " 1500.75, 1500.75, 32000, 12000.5) RETURNING CONHECIMENTO_ID");
        Query num(tx, "INSERT INTO CONHECIMENTO_NUM (CONHECIMENTO_NUM_ID, EMPRESAS_ID, CONHECIMENTO_ID, NUMERO, C_STATUS,"
                      " STATUS, AMBIENTE, DATA_EMISSAO, CHAVE_ACESSO) VALUES (0, :E, :C, :N, 'A', 'Emitido', 0,"
                      " CURRENT_DATE, :K)");
        // Starts at n0 + 1 and includes n1, so calls with (0, 300) and (300, 600) number 1 to 600
        // without a repeat.
        for (int i = n0 + 1; i <= n1; ++i) {
            c.set("E", Value{empresa});
            c.set("R", Value{clientes_[static_cast<size_t>(i % 50)]});
            // Seven places on, modulo 50, never lands on the sender: i = 45 pairs client 45 with
            // client 2.
            c.set("D", Value{clientes_[static_cast<size_t>((i + 7) % 50)]});
            c.set("MO", Value{int64_t{1 + i % 5000}});
            c.set("MD", Value{int64_t{1 + (i * 7) % 5000}});
            const int64_t id = detail_escritorio::insere(c);
            num.set("E", Value{empresa});
            num.set("C", Value{id});
            num.set("N", Value{int64_t{i}});
            // 16 + 7 + 21 digits make the 44 of a CT-e access key; the middle part keeps its 7
            // digits while i is below 9000000.
            num.set("K", Value{"3526121122233300" + std::to_string(1000000 + i) + std::string(21, '0')});
            num.execute();
        }
        tx.commit();
    }

    int64_t empresa = 0;

private:
    // Writes one accounting line of an instalment. `m` must be the statement prepared in titulos,
    // since the parameters are set by name and each one is replaced on every call.
    void linha(Query& m, int64_t parcela, trandor::Date data, int64_t centavos, int64_t natureza, int64_t tipo,
               const char* baixa)
    {
        m.set("E", Value{empresa});
        m.set("TM", Value{parcela});
        m.set("L", Value{data});
        // From cents to ten-thousandths: 50000 becomes 5000000 raw, 500.00.
        m.set("V", Value{trandor::Currency::fromRaw(centavos * 100)});
        m.set("NAT", Value{natureza});
        m.set("TIPO", Value{tipo});
        // Gross and settlement lines, receivable or payable, share this account pair; they differ
        // in NAT, TIPO and B.
        m.set("DEB", Value{analiticas_[0]});
        m.set("CRED", Value{analiticas_[1]});
        m.set("B", Value{std::string(baixa)});
        m.execute();
    }

    // Not owned: the attachment must stay open for as long as the methods are called.
    platform::firebird::Attachment& banco_;
    std::vector<int64_t> analiticas_, clientes_;
    int64_t receber_ = 0, pagar_ = 0, bruto_ = 0, baixa_ = 0, debito_ = 0, credito_ = 0;
};

} // namespace trandor::test
