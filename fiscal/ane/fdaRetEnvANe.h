// TRetEnvANe: the insurer's answer to an endorsement, for either layout:
// ATM (errors, endorsement with its insurance data, informations, or the
// declaration of an MDF-e) and ELT (the processing result).
#pragma once
#include <string>

#include "common/Currency.h"
#include "common/DateTime.h"
#include "fiscal/ane/fdaConversao.h"
#include "fiscal/core/FiscColecao.h"
#include "fiscal/core/fdlLeitor.h"

namespace fisc::ane {

struct TErroCollectionItem {
    std::string Codigo, Descricao, ValorEsperado, ValorInformado;
};
struct TErros {
    TFiscColecao<TErroCollectionItem> Erro;
};

struct TDadosSeguroCollectionItem {
    std::string NumeroAverbacao, CNPJSeguradora, NomeSeguradora, NumApolice, TpMov, TpDDR;
    trandor::Currency ValorAverbado;
    std::string RamoAverbado;
};
struct TAverbado {
    trandor::DateTime dhAverbacao;
    std::string Protocolo;
    TFiscColecao<TDadosSeguroCollectionItem> DadosSeguro;
};

struct TInfoCollectionItem {
    std::string Codigo, Descricao;
};
struct TInfos {
    TFiscColecao<TInfoCollectionItem> Info;
};

struct TDeclarado {
    trandor::DateTime dhChancela;
    std::string Protocolo;
};

class TRetEnvANe {
public:
    TLeitor Leitor;
    std::string XML;
    TSeguradora Seguradora = TSeguradora::tsATM;
    std::string Numero, Serie, Filial, CNPJCli;
    int TpDoc = 0;
    std::string InfAdic;
    TErros Erros;
    TAverbado Averbado;
    TInfos Infos;
    TDeclarado Declarado;
    // ELT answer.
    std::string CNPJ, CTE;
    int Codigo = 0;
    bool TemCodigo = false;  // the answer carried "Codigo"
    trandor::DateTime DataHora;
    std::string Doc, Protocolo, Resultado, fname, status;

    // True when the insurer's answer element was recognised and read; never throws.
    bool LerXml();

private:
    bool LerXml_ATM();
    bool LerXml_ELT();
    void LerErrosEInfos();
};

} // namespace fisc::ane
