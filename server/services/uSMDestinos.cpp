/*
 * Declares the DESTINOS register, listed per company, and adds ChecaDestinos, which creates
 * missing destinations from a party's stored addresses. The method looks for an existing
 * destination, turns the kind of party into its combo item, then reads the party with its
 * addresses and inserts one row for each row read. Either of the first two steps may end it early.
 * Reads and inserts all run on the transaction of FDTransaction().
 */
#include "server/services/uSMDestinos.h"

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::Query;

const DeclaracaoCadastro& TfSMDestinos::DeclaracaoDestinos()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMDestinos";
        d.area = "Destinos";
        d.tabela = "DESTINOS";
        d.chave = "DESTINOS_ID";
        d.alias = "D";
        d.colunaEmpresa = "EMPRESAS_ID";
        // The left joins keep a destination that has no client, combo item or municipality; the
        // joined columns are then null.
        d.sqlLista =
            "SELECT D.*, I.CAPTION AS CLI_FOR_OUTROS_TXT,"
            " CAST(C.ID_INTERNO AS VARCHAR(20)) || ' - ' || C.NOME AS COD_NOME,"
            " M.NOME_MUNICIPIO, M.ESTADOS_ID AS UF_ID, UF.UF"
            " FROM DESTINOS D"
            " LEFT JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = D.CLI_FOR_OUTROS"
            " LEFT JOIN CLIENTES C ON C.CLIENTES_ID = D.CLIENTES_ID"
            " LEFT JOIN MUNICIPIOS M ON M.MUNICIPIOS_ID = D.MUNICIPIOS_ID"
            " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = M.ESTADOS_ID"
            " WHERE D.EMPRESAS_ID = :EMPRESAS_ID";
        d.ordem = "D.DESTINOS_ID";
        d.temDetalhes = true;
        return d;
    }();
    return d;
}

TfSMDestinos::TfSMDestinos() : TfSMCadastro(DeclaracaoDestinos()) {}

// Every normal return is true, also when nothing was inserted; a failure leaves as an exception.
bool TfSMDestinos::ChecaDestinos(int AEmp_Cod, int AClientes_Id, std::string TipoCadastro)
{
    {
        // One existing row is enough to stop, so a repeated call adds no second set.
        Query q(FDTransaction(), "SELECT FIRST 1 1 FROM DESTINOS WHERE EMPRESAS_ID = :EMPRESA AND CLIENTES_ID = :CLIENTE");
        q.set("EMPRESA", Value{int64_t{AEmp_Cod}});
        q.set("CLIENTE", Value{int64_t{AClientes_Id}});
        if (!std::holds_alternative<std::monostate>(q.scalar())) return true;
    }
    // Only these kinds, written exactly so, name a party; any other finds none.
    int64_t tipo = 0;
    if (TipoCadastro == "Cliente" || TipoCadastro == "Fornecedor" || TipoCadastro == "Logistica")
        tipo = ItemCombo(TipoCadastro, "TipoCadastro_Cliente");
    if (tipo <= 0) return true;

    // The tests on address type and status sit in the ON clause, so a party with no matching
    // address still yields one row, with null address columns, and gets a destination that carries
    // its name. In the WHERE clause they would drop a party whose addresses are all of another
    // type. The COALESCE calls keep one missing part from making the whole text null: ID_INTERNO
    // null and NOME 'X' give ' - X'.
    Query partes(FDTransaction(),
                 "SELECT C.EMPRESAS_ID, C.CLIENTES_ID,"
                 " COALESCE(CAST(C.ID_INTERNO AS VARCHAR(20)), '') || ' - ' || COALESCE(C.NOME, '') AS COD_NOME,"
                 " E.LOGRADOURO AS E_LOGRADOURO, E.NUMERO AS E_NUMERO, E.COMPLEMENTO AS E_COMPLEMENTO,"
                 " E.BAIRRO AS E_BAIRRO, E.CEP AS E_CEP, E.MUNICIPIOS_ID AS E_MUNICIPIOS_ID, E.PAISES_ID AS E_PAISES_ID"
                 " FROM CLIENTES C LEFT JOIN ENDERECO E ON E.CLIENTES_ID = C.CLIENTES_ID"
                 " AND (E.TIPO_ENDERECO_ID = :TIPO_ENDERECO_ID OR E.TIPO_ENDERECO_ID IS NULL)"
                 " AND (E.STATUS = 'S' OR E.STATUS IS NULL)"
                 " WHERE C.EMPRESAS_ID = :EMPRESAS_ID AND C.CLIENTES_ID = :CLIENTES_ID AND C.TIPOCADASTRO_ID = :TIPOCADASTRO_ID");
    partes.set("TIPO_ENDERECO_ID", Value{ItemCombo("Principal", "Tipo_Endereco")});
    partes.set("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
    partes.set("CLIENTES_ID", Value{int64_t{AClientes_Id}});
    partes.set("TIPOCADASTRO_ID", Value{tipo});
    Dataset ds = partes.open("FDQueryAux");
    // One destination per principal address of the party.
    for (ds.first(); !ds.eof(); ds.next()) {
        Query ins(FDTransaction(),
                  "INSERT INTO DESTINOS (DESTINOS_ID, EMPRESAS_ID, CLIENTES_ID, CLI_FOR_OUTROS, DESCRICAO, ENDERECO,"
                  " NUMERO, COMPLEMENTO, BAIRRO, CEP, MUNICIPIOS_ID, PONTO_REFERENCIA, PAISES_ID)"
                  " VALUES (0, :EMPRESA, :CLIENTE, :TIPO, :DESCRICAO, :ENDERECO, :NUMERO, :COMPLEMENTO, :BAIRRO, :CEP,"
                  " :MUNICIPIO, '', :PAIS)");
        ins.set("EMPRESA", ds.fieldByName("EMPRESAS_ID").value());
        ins.set("CLIENTE", ds.fieldByName("CLIENTES_ID").value());
        // The combo item that selected the party is stored as its kind; the list's join to
        // ITEMSCOMBO turns it into a caption.
        ins.set("TIPO", Value{tipo});
        ins.set("DESCRICAO", ds.fieldByName("COD_NOME").value());
        ins.set("ENDERECO", ds.fieldByName("E_LOGRADOURO").value());
        ins.set("NUMERO", ds.fieldByName("E_NUMERO").value());
        ins.set("COMPLEMENTO", ds.fieldByName("E_COMPLEMENTO").value());
        ins.set("BAIRRO", ds.fieldByName("E_BAIRRO").value());
        ins.set("CEP", ds.fieldByName("E_CEP").value());
        ins.set("MUNICIPIO", ds.fieldByName("E_MUNICIPIOS_ID").value());
        ins.set("PAIS", ds.fieldByName("E_PAISES_ID").value());
        ins.execute();
    }
    return true;
}

namespace {
const bool registrado = [] {
    const auto& d = TfSMDestinos::DeclaracaoDestinos();
    RegistraCadastro<TfSMDestinos>(d);
    RegistraMetodos<TfSMDestinos> metodos(d.classe, [](auto& m) { m("ChecaDestinos", &TfSMDestinos::ChecaDestinos); });
    return true;
}();
} // namespace

} // namespace trandor::server
