/*
 * Reads the operators from the server and answers the questions of the login: who has this login,
 * whether there is an operator at all, and which one becomes the current operator in the globals.
 * The other methods all start with Consultar_Operadores, which reloads FDMemTableOperadores, so
 * rows and cursor from an earlier call do not survive them.
 */
#include "client/shell/uDmOperadores.h"

#include <QString>

#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

namespace trandor::client {

TfDmOperadores* fDmOperadores = nullptr;

TfDmOperadores::TfDmOperadores()
{
    FDMemTableOperadores = NovaTabela("FDMemTableOperadores");
}

bool TfDmOperadores::Consultar_Operadores(Dataset* DataSet, int aid)
{
    Dataset* alvo = DataSet ? DataSet : FDMemTableOperadores.get();
    alvo->clearFields();
    if (!Executar_Requisicao("TfSMOperadores", "Operadores", alvo, std::to_string(aid > 0 ? aid : 0), nullptr,
                             roGet, false)) {
        if (!UltimaFalhaAvisada)   // not again after the layer's own notice
            MensagemErro("Não foi possível carregar os registros.");
        return false;
    }
    // The one all-NULL row of an empty answer is no operator.
    auto* id = alvo->findField("OPERADORES_ID");
    // A single row with a key of 0 or less is dropped, so recordCount() 0 means no operators;
    // SemOperadores relies on this.
    if (alvo->recordCount() == 1 && id) {
        alvo->first();
        if (id->asInteger() <= 0)
            alvo->emptyDataset();
    }
    alvo->last();
    return true;
}

bool TfDmOperadores::AbasteceVarGlobal(int Id)
{
    try {
        if (!Consultar_Operadores(nullptr, Id))
            return false;
        // The globals are written only after the row is found, so a failed request or an unknown
        // Id leaves the previous operator in them. Id 0 loads the list but finds no row with that
        // key.
        if (!FDMemTableOperadores->locate({"OPERADORES_ID"}, {platform::dataset::Value(int64_t(Id))}))
            return false;
        OperadorId = static_cast<int>(FDMemTableOperadores->fieldByName("OPERADORES_ID").asInteger());
        OperadorNome = FDMemTableOperadores->fieldByName("NOME").asString();
        OperadorLogin = FDMemTableOperadores->fieldByName("LOGIN").asString();
        return true;
    } catch (...) {
        TrataErro("Erro ao Abastecer Variaveis de Operadores", std::current_exception());
        return false;
    }
}

int TfDmOperadores::BuscaPorLogin(const std::string& login)
{
    if (!Consultar_Operadores(nullptr, 0))
        return -1;
    const QString alvo = QString::fromStdString(login).trimmed();
    auto* id = FDMemTableOperadores->findField("OPERADORES_ID");
    auto* lg = FDMemTableOperadores->findField("LOGIN");
    if (!id || !lg)
        return 0;
    // Blanks around and case are ignored on both sides, so " Ana " finds "ANA"; with several
    // matches the first row wins.
    for (FDMemTableOperadores->first(); !FDMemTableOperadores->eof(); FDMemTableOperadores->next())
        if (QString::fromStdString(lg->asString()).trimmed().compare(alvo, Qt::CaseInsensitive) == 0)
            return static_cast<int>(id->asInteger());
    return 0;
}

bool TfDmOperadores::SemOperadores()
{
    // A failed read answers false, so that an outage is not taken for a database without
    // operators.
    if (!Consultar_Operadores(nullptr, 0))
        return false;
    return FDMemTableOperadores->recordCount() == 0;
}

} // namespace trandor::client
