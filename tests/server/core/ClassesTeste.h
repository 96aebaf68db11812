// Server classes used only by the tests: small methods with each kind of
// answer, writes that succeed or fail, and reads of the test table TESTE_SRV.
#pragma once
#include "server/core/uServerMethods.h"

namespace trandor::test {

// The test table and its generator, made on the fixture's database.
void CriaTabelaTeste(platform::firebird::Attachment& banco);

class TfSMTeste : public trandor::server::TfServerMethods {
public:
    bool Verdadeiro() { return true; }
    bool Falso() { return false; }
    int Zero() { return 0; }
    int MenosUm() { return -1; }
    int64_t Grande() { return 5000000000LL; }
    std::string Texto() { return "ol\xC3\xA1 \"mundo\""; }
    void Nulo() {}
    std::string Data(trandor::Date d) { return d.formatBr(); }
    std::string Soma(int a, int b) { return std::to_string(a + b); }
    trandor::server::JsonText Campos();
    trandor::server::JsonText Lista();
    trandor::server::JsonText UmCampo();
    platform::dataset::Dataset Linha(int id);
    void Grava(int id, std::string nome);
    void GravaEFalha(int id, std::string nome);
    void UpdateTeste();             // POST: the body through TCustomDB into a new row
    int64_t Conexao();              // the attachment's id, after a pause
    void FalhaSQL(std::string senha);
};

// Registered from a second file: methods of one class may come from several.
class TfSMTesteFilha : public TfSMTeste {
public:
    std::string Propria() { return "filha"; }
};

} // namespace trandor::test
