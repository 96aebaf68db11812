// Small helpers the printers use to define and fill their report datasets:
// a field list written as a table, and a row writer that leaves a field null
// when nothing is written to it.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/Currency.h"
#include "common/DateTime.h"
#include "fiscal/core/fdlConversao.h"
#include "platform/dataset/Dataset.h"

namespace fisc::impressao {

enum class TipoCampo { Texto, Inteiro, Real, Moeda, DataHora, Blob, Memo, Grafico };

struct Campo {
    const char* nome;
    TipoCampo tipo;
    int tamanho = 0;
};

// Clears the dataset's fields and defines these, then opens it empty.
void DefinirCampos(platform::dataset::Dataset& ds, std::initializer_list<Campo> campos);
void DefinirCampos(platform::dataset::Dataset& ds, const std::vector<Campo>& campos);
// The fields every "Eventos" dataset starts with (DescricaoTipoEvento ... xCondUso),
// followed by `proprios`.
std::vector<Campo> CamposEvento(std::initializer_list<Campo> proprios);

// Appends one row on construction and posts it on destruction.
class Linha {
public:
    explicit Linha(platform::dataset::Dataset& ds);
    ~Linha();
    Linha(const Linha&) = delete;
    Linha& operator=(const Linha&) = delete;

    Linha& s(const char* campo, const std::string& v);
    Linha& i(const char* campo, long long v);
    Linha& f(const char* campo, double v);
    Linha& f(const char* campo, trandor::Currency v) { return f(campo, v.toDouble()); }
    Linha& c(const char* campo, trandor::Currency v);
    Linha& dh(const char* campo, const trandor::DateTime& v);   // null for a date not set

private:
    platform::dataset::Dataset& ds_;
};

// Empties every published dataset but `manter`.
void EsvaziarMenos(const std::vector<std::pair<std::string, platform::dataset::Dataset*>>& publicados,
                   const platform::dataset::Dataset* manter);

// The key fields every event row carries: Modelo, Serie, Numero, MesAno
// (characters of the key), Barras (the key) and ChaveAcesso (in groups).
void CamposChaveEvento(Linha& l, const std::string& chave);
// "PRODUÇÃO" or "HOMOLOGAÇÃO - SEM VALOR FISCAL".
std::string DescricaoAmbiente(TdfeTipoAmbiente a);

} // namespace fisc::impressao
