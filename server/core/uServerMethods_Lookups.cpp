// TfServerMethods: the common lookups and identity methods, the items-combo
// top-up, the postponing of fleet reminders and the default-data loaders.
// The work is done over the call's own attachment and transaction by the
// database routines of server/db; here each method gets its failure value.
#include "server/core/uServerMethods.h"

#include "platform/dataset/JsonCodec.h"
#include "server/db/uDadosPadrao.h"
#include "server/db/uLookupsBanco.h"

#include <iostream>

namespace trandor::server {

namespace db = trandor::serverdb;

namespace {

// The answer of a dataset lookup that could not be opened.
JsonText falhaDataSet()
{
    return JsonText{"[{}]"};
}

JsonText comoJson(platform::dataset::Dataset&& ds)
{
    return JsonText{platform::dataset::toJson(ds)};
}

} // namespace

void TfServerMethods::AtualizaItemsCombo()
{
    db::AtualizaItemsCombo(FDConnection());
}

JsonText TfServerMethods::ItemsCombo(std::string NomeCampo)
{
    try {
        AtualizaItemsCombo();
        return comoJson(db::ItemsCombo(FDTransaction(), NomeCampo));
    } catch (const std::exception&) {
        return falhaDataSet();
    }
}

JsonText TfServerMethods::Paises()
{
    try {
        return comoJson(db::Paises(FDTransaction()));
    } catch (const std::exception&) {
        return falhaDataSet();
    }
}

JsonText TfServerMethods::UnidadesFederais()
{
    try {
        return comoJson(db::UnidadesFederais(FDTransaction()));
    } catch (const std::exception&) {
        return falhaDataSet();
    }
}

JsonText TfServerMethods::Cidades(int AUF_Id)
{
    try {
        return comoJson(db::Cidades(FDTransaction(), AUF_Id));
    } catch (const std::exception&) {
        return falhaDataSet();
    }
}

JsonText TfServerMethods::ICMSAliq(int AUF_Id_Origem, int AUF_Id_Destino)
{
    try {
        return comoJson(db::ICMSAliq(FDTransaction(), AUF_Id_Origem, AUF_Id_Destino));
    } catch (const std::exception&) {
        return falhaDataSet();
    }
}

JsonText TfServerMethods::CobrancaRegistrada()
{
    try {
        return comoJson(db::CobrancaRegistrada(FDTransaction()));
    } catch (const std::exception&) {
        return falhaDataSet();
    }
}

JsonText TfServerMethods::Carteira(int AEmp_Cod, int ACobrancaRegistrada_Id)
{
    try {
        return comoJson(db::Carteira(FDTransaction(), AEmp_Cod, ACobrancaRegistrada_Id));
    } catch (const platform::firebird::FirebirdError& e) {
        GravaLogSQL(e, "Carteira", "FDQuery");
        return falhaDataSet();
    } catch (const std::exception&) {
        return falhaDataSet();
    }
}

JsonText TfServerMethods::FaixaNumeracao(int AEmp_Cod, int ACarteira_Id)
{
    try {
        return comoJson(db::FaixaNumeracao(FDTransaction(), AEmp_Cod, ACarteira_Id));
    } catch (const platform::firebird::FirebirdError& e) {
        GravaLogSQL(e, "FaixaNumeracao", "FDQuery");
        return falhaDataSet();
    } catch (const std::exception&) {
        return falhaDataSet();
    }
}

int TfServerMethods::RetornaAmbiente(int ACodEmp)
{
    try {
        return static_cast<int>(db::RetornaAmbiente(FDTransaction(), ACodEmp));
    } catch (const std::exception&) {
        return 0;
    }
}

std::string TfServerMethods::Retorna_ItemComboCaption(int AID_ItemCombo)
{
    try {
        return db::Retorna_ItemComboCaption(FDTransaction(), AID_ItemCombo);
    } catch (const std::exception&) {
        return {};
    }
}

int TfServerMethods::Retorna_ItemComboID(std::string _Rotulo, std::string _Grupo)
{
    try {
        return static_cast<int>(db::Retorna_ItemComboID(FDTransaction(), _Rotulo, _Grupo));
    } catch (const std::exception&) {
        return 0;
    }
}

int TfServerMethods::Retorna_MaxCodInterno(std::string _Nome_Tabela, int _ACod_Emp, std::string _Tipo_Cadastro)
{
    try {
        return static_cast<int>(db::Retorna_MaxCodInterno(FDTransaction(), _Nome_Tabela, _ACod_Emp, _Tipo_Cadastro));
    } catch (const platform::firebird::FirebirdError& e) {
        GravaLogSQL(e, "Retorna_MaxCodInterno", "FDQuery");
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

int TfServerMethods::Retorna_ID(std::string _NomeTabela, std::string _NomeCampo_ID, std::string _NomeCampo,
                                std::string _ValorCampo, int _Num_Emp, int _TipoCadastro_Cliente)
{
    try {
        return static_cast<int>(db::Retorna_ID(FDTransaction(), _NomeTabela, _NomeCampo_ID, _NomeCampo, _ValorCampo,
                                               _Num_Emp, _TipoCadastro_Cliente));
    } catch (const std::exception&) {
        return 0;
    }
}

bool TfServerMethods::VerificaRegistro(std::string _NomeTabela, std::string _NomeCampo, std::string _ValorCampo,
                                       int _Num_Emp, std::string _TipoCadastro_Cliente)
{
    try {
        return db::VerificaRegistro(FDTransaction(), _NomeTabela, _NomeCampo, _ValorCampo, _Num_Emp,
                                    _TipoCadastro_Cliente);
    } catch (const std::exception&) {
        return false;
    }
}

bool TfServerMethods::VerificaID(std::string _NomeTabela, std::string _NomeCampo_ID, int _ValorCampo_ID,
                                 std::string _NomeCampo, std::string _ValorCampo, int _Num_Emp,
                                 std::string _TipoCadastro_Cliente)
{
    try {
        return db::VerificaID(FDTransaction(), _NomeTabela, _NomeCampo_ID, _ValorCampo_ID, _NomeCampo, _ValorCampo,
                              _Num_Emp, _TipoCadastro_Cliente);
    } catch (const std::exception&) {
        return false;
    }
}

bool TfServerMethods::AdiaLembrete(TControleFrota tipo, int id, bool adiamento, trandor::DateTime dataLembrete)
{
    db::TabelaLembrete tabela;
    switch (tipo) {
    case TControleFrota::TControleFrota_Seguro: tabela = db::TabelaLembrete::Seguro; break;
    case TControleFrota::TControleFrota_Multa: tabela = db::TabelaLembrete::Multa; break;
    case TControleFrota::TControleFrota_TrocaOleo: tabela = db::TabelaLembrete::TrocaOleo; break;
    case TControleFrota::TControleFrota_Revisao: tabela = db::TabelaLembrete::Revisao; break;
    default: return false;
    }
    try {
        return db::AdiaLembrete(FDTransaction(), tabela, id, adiamento, dataLembrete);
    } catch (const std::exception&) {
        return false;
    }
}

bool TfServerMethods::CarregaDepartamentos()
{
    try {
        return db::CarregaDepartamentos(FDConnection());
    } catch (const std::exception& e) {
        std::cerr << "Erro no Carregamento de Departamento: " << e.what() << '\n';
        return false;
    }
}

bool TfServerMethods::CarregaPlanoContas(int AEmp_Cod)
{
    try {
        return db::CarregaPlanoContas(FDConnection(), AEmp_Cod);
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

const RegistraMetodos<TfServerMethods> metodosLookups("TfServerMethods", [](auto& m) {
    m("ItemsCombo", &TfServerMethods::ItemsCombo);
    m("Paises", &TfServerMethods::Paises);
    m("UnidadesFederais", &TfServerMethods::UnidadesFederais);
    m("Cidades", &TfServerMethods::Cidades);
    m("ICMSAliq", &TfServerMethods::ICMSAliq);
    m("CobrancaRegistrada", &TfServerMethods::CobrancaRegistrada);
    m("Carteira", &TfServerMethods::Carteira);
    m("FaixaNumeracao", &TfServerMethods::FaixaNumeracao);
    m("RetornaAmbiente", &TfServerMethods::RetornaAmbiente);
    m("Retorna_ItemComboCaption", &TfServerMethods::Retorna_ItemComboCaption);
    m("Retorna_ItemComboID", &TfServerMethods::Retorna_ItemComboID);
    m("Retorna_MaxCodInterno", &TfServerMethods::Retorna_MaxCodInterno);
    m("Retorna_ID", &TfServerMethods::Retorna_ID);
    m("VerificaRegistro", &TfServerMethods::VerificaRegistro);
    m("VerificaID", &TfServerMethods::VerificaID);
});

} // namespace

} // namespace trandor::server
