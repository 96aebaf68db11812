// TfServerMethods: the common lookups and identity methods, the items-combo
// top-up, the postponing of fleet reminders and the default-data loaders.
// The work is done over the call's own attachment and transaction by the
// database routines of server/db; here each method gets its failure value.
#include "server/core/uServerMethods.h"

#include "platform/dataset/JsonCodec.h"
#include "server/core/LogServidor.h"
#include "server/db/uDadosPadrao.h"
#include "server/db/uLookupsBanco.h"

namespace trandor::server {

namespace db = trandor::serverdb;

namespace {

// The answer of a dataset lookup that could not be opened.
JsonText falhaDataSet()
{
    // A list holding one record without fields: still valid JSON, so the client parses a failed
    // lookup like a good one instead of meeting an HTTP error.
    return JsonText{"[{}]"};
}

// Takes the dataset as a temporary straight from the database routine. It is called inside the
// lambda given to comFalha, so a failure while converting to JSON also ends in the failure value.
JsonText comoJson(platform::dataset::Dataset&& ds)
{
    return JsonText{platform::dataset::toJson(ds)};
}

// Runs one lookup and answers `falha` when it throws; a database failure of
// a lookup given a log name also writes the failed query's files.
template <class T, class F>
T comFalha(TfServerMethods& m, T falha, F&& consulta, const char* nomeLog = nullptr)
{
    // T is deduced from `falha` alone and the result of `consulta` is converted to it. The lambdas
    // ask for FDTransaction() or FDConnection() themselves, so a connection that cannot be had is
    // caught here too; asked for outside the lambda, it would throw out of the method. The
    // exception stops here: the invoker sees a normal return and commits, with no error status.
    try {
        return consulta();
    } catch (const platform::firebird::FirebirdError& e) {
        // This handler must stand before the std::exception one, which would otherwise take
        // database errors too. With the name "Carteira" the dump goes to Carteira_FDQuery.sql and
        // Carteira_FDQuery.txt, even with the debug log off; without a name the failure leaves no
        // trace.
        if (nomeLog)
            m.GravaLogSQL(e, nomeLog, "FDQuery");
    } catch (const std::exception&) {
    }
    return falha;
}

} // namespace

// Works on the attachment, not on this call's transaction, and lets exceptions out: ItemsCombo
// turns them into its failure value, any other caller has to handle them.
void TfServerMethods::AtualizaItemsCombo()
{
    db::AtualizaItemsCombo(FDConnection());
}

JsonText TfServerMethods::ItemsCombo(std::string NomeCampo)
{
    return comFalha(*this, falhaDataSet(), [&] {
        // The top-up runs before the list is read, so that the list can include what it adds. If
        // it throws, the list is not read at all and the answer is [{}].
        AtualizaItemsCombo();
        return comoJson(db::ItemsCombo(FDTransaction(), NomeCampo));
    });
}

JsonText TfServerMethods::Paises()
{
    return comFalha(*this, falhaDataSet(), [&] { return comoJson(db::Paises(FDTransaction())); });
}

JsonText TfServerMethods::UnidadesFederais()
{
    return comFalha(*this, falhaDataSet(), [&] { return comoJson(db::UnidadesFederais(FDTransaction())); });
}

JsonText TfServerMethods::Cidades(int AUF_Id)
{
    return comFalha(*this, falhaDataSet(), [&] { return comoJson(db::Cidades(FDTransaction(), AUF_Id)); });
}

JsonText TfServerMethods::ICMSAliq(int AUF_Id_Origem, int AUF_Id_Destino)
{
    return comFalha(*this, falhaDataSet(),
                    [&] { return comoJson(db::ICMSAliq(FDTransaction(), AUF_Id_Origem, AUF_Id_Destino)); });
}

JsonText TfServerMethods::CobrancaRegistrada()
{
    return comFalha(*this, falhaDataSet(), [&] { return comoJson(db::CobrancaRegistrada(FDTransaction())); });
}

JsonText TfServerMethods::Carteira(int AEmp_Cod, int ACobrancaRegistrada_Id)
{
    // The log name makes a refused statement leave its files, which the lookups without one do
    // not.
    return comFalha(
        *this, falhaDataSet(),
        [&] { return comoJson(db::Carteira(FDTransaction(), AEmp_Cod, ACobrancaRegistrada_Id)); }, "Carteira");
}

JsonText TfServerMethods::FaixaNumeracao(int AEmp_Cod, int ACarteira_Id)
{
    return comFalha(
        *this, falhaDataSet(), [&] { return comoJson(db::FaixaNumeracao(FDTransaction(), AEmp_Cod, ACarteira_Id)); },
        "FaixaNumeracao");
}

int TfServerMethods::RetornaAmbiente(int ACodEmp)
{
    // The plain 0 makes T an int, hence the cast of the routine's result. A caller cannot tell a
    // failed lookup from a result of 0.
    return comFalha(*this, 0, [&] { return static_cast<int>(db::RetornaAmbiente(FDTransaction(), ACodEmp)); });
}

std::string TfServerMethods::Retorna_ItemComboCaption(int AID_ItemCombo)
{
    // The failure value has to be a std::string object: a bare "" would deduce T as a character
    // pointer, to which the lambda's result does not convert.
    return comFalha(*this, std::string(),
                    [&] { return db::Retorna_ItemComboCaption(FDTransaction(), AID_ItemCombo); });
}

int TfServerMethods::Retorna_ItemComboID(std::string _Rotulo, std::string _Grupo)
{
    return comFalha(*this, 0,
                    [&] { return static_cast<int>(db::Retorna_ItemComboID(FDTransaction(), _Rotulo, _Grupo)); });
}

int TfServerMethods::Retorna_MaxCodInterno(std::string _Nome_Tabela, int _ACod_Emp, std::string _Tipo_Cadastro)
{
    return comFalha(
        *this, 0,
        [&] {
            return static_cast<int>(
                db::Retorna_MaxCodInterno(FDTransaction(), _Nome_Tabela, _ACod_Emp, _Tipo_Cadastro));
        },
        "Retorna_MaxCodInterno");
}

int TfServerMethods::Retorna_ID(std::string _NomeTabela, std::string _NomeCampo_ID, std::string _NomeCampo,
                                std::string _ValorCampo, int _Num_Emp, int _TipoCadastro_Cliente)
{
    return comFalha(*this, 0, [&] {
        return static_cast<int>(db::Retorna_ID(FDTransaction(), _NomeTabela, _NomeCampo_ID, _NomeCampo, _ValorCampo,
                                               _Num_Emp, _TipoCadastro_Cliente));
    });
}

bool TfServerMethods::VerificaRegistro(std::string _NomeTabela, std::string _NomeCampo, std::string _ValorCampo,
                                       int _Num_Emp, std::string _TipoCadastro_Cliente)
{
    // False covers a failed query as well as the routine's own negative answer, so it does not
    // prove that the record is absent. The same holds for VerificaID.
    return comFalha(*this, false, [&] {
        return db::VerificaRegistro(FDTransaction(), _NomeTabela, _NomeCampo, _ValorCampo, _Num_Emp,
                                    _TipoCadastro_Cliente);
    });
}

bool TfServerMethods::VerificaID(std::string _NomeTabela, std::string _NomeCampo_ID, int _ValorCampo_ID,
                                 std::string _NomeCampo, std::string _ValorCampo, int _Num_Emp,
                                 std::string _TipoCadastro_Cliente)
{
    return comFalha(*this, false, [&] {
        return db::VerificaID(FDTransaction(), _NomeTabela, _NomeCampo_ID, _ValorCampo_ID, _NomeCampo, _ValorCampo,
                              _Num_Emp, _TipoCadastro_Cliente);
    });
}

bool TfServerMethods::AdiaLembrete(TControleFrota tipo, int id, bool adiamento, trandor::DateTime dataLembrete)
{
    db::TabelaLembrete tabela;
    // Maps the caller's enum to the reminder table, for example TControleFrota_Multa to
    // TabelaLembrete::Multa. A kind without a case here answers false before any connection is
    // taken, so a new kind needs its own line.
    switch (tipo) {
    case TControleFrota::TControleFrota_Seguro: tabela = db::TabelaLembrete::Seguro; break;
    case TControleFrota::TControleFrota_Multa: tabela = db::TabelaLembrete::Multa; break;
    case TControleFrota::TControleFrota_TrocaOleo: tabela = db::TabelaLembrete::TrocaOleo; break;
    case TControleFrota::TControleFrota_Revisao: tabela = db::TabelaLembrete::Revisao; break;
    default: return false;
    }
    return comFalha(*this, false,
                    [&] { return db::AdiaLembrete(FDTransaction(), tabela, id, adiamento, dataLembrete); });
}

bool TfServerMethods::CarregaDepartamentos()
{
    // Does not use comFalha because the reason is to reach the server log, for any standard
    // exception; comFalha writes only the files of a failed statement.
    try {
        return db::CarregaDepartamentos(FDConnection());
    } catch (const std::exception& e) {
        LogErro(std::string("Erro no Carregamento de Departamento: ") + e.what());
        return false;
    }
}

bool TfServerMethods::CarregaPlanoContas(int AEmp_Cod)
{
    // Works on the attachment like CarregaDepartamentos, but a failure is not logged: false is its
    // only sign.
    return comFalha(*this, false, [&] { return db::CarregaPlanoContas(FDConnection(), AEmp_Cod); });
}

namespace {

// Constructed during static initialisation, so nothing has to call it. It registers under the same
// class name as the backup methods. AtualizaItemsCombo, AdiaLembrete and the two loaders are left
// out because only server code calls them.
const RegistraMetodos<TfServerMethods> metodosLookups("TfServerMethods", [](auto& m) {
    m.leitura("ItemsCombo", &TfServerMethods::ItemsCombo);
    m.leitura("Paises", &TfServerMethods::Paises);
    m.leitura("UnidadesFederais", &TfServerMethods::UnidadesFederais);
    m.leitura("Cidades", &TfServerMethods::Cidades);
    m.leitura("ICMSAliq", &TfServerMethods::ICMSAliq);
    m.leitura("CobrancaRegistrada", &TfServerMethods::CobrancaRegistrada);
    m.leitura("Carteira", &TfServerMethods::Carteira);
    m.leitura("FaixaNumeracao", &TfServerMethods::FaixaNumeracao);
    m.leitura("RetornaAmbiente", &TfServerMethods::RetornaAmbiente);
    m.leitura("Retorna_ItemComboCaption", &TfServerMethods::Retorna_ItemComboCaption);
    m.leitura("Retorna_ItemComboID", &TfServerMethods::Retorna_ItemComboID);
    m.leitura("Retorna_MaxCodInterno", &TfServerMethods::Retorna_MaxCodInterno);
    m.leitura("Retorna_ID", &TfServerMethods::Retorna_ID);
    m.leitura("VerificaRegistro", &TfServerMethods::VerificaRegistro);
    m.leitura("VerificaID", &TfServerMethods::VerificaID);
});

} // namespace

} // namespace trandor::server
