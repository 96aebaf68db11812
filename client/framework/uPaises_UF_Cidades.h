// The lookups of countries, federal units and municipalities that the frames
// and the document imports make over the shell's TfDmPaises_UF_Cidades: copies
// of its tables into a frame's table, and names or abbreviations resolved to ids.
// The tables are loaded when closed and never reloaded while open.
#pragma once
#include "client/shell/uDmPaises_UF_Cidades.h"

#include <memory>
#include <string>

namespace trandor::client {

// Result of a name search; Codigo 0 and an empty Descricao when nothing matched.
struct TResultBusca {
    int Codigo = 0;
    std::string Descricao;
};

// The shell's module (made on first use when the program has not made it).
TfDmPaises_UF_Cidades& DmPaises_UF_Cidades();

// Copies the whole table (structure and rows) into DataSet, replacing what it held.
void Consultar_Paises(Dataset* DataSet);
void Consultar_UnidadesFederais(Dataset* DataSet);
// The municipalities of the federal unit AUF_Id (none for 0).
void Consultar_Cidades(Dataset* DataSet, int AUF_Id);
// estados_id of the unit whose "uf" is AUF exactly; 0 when none.
int LoadUF(const std::string& AUF);
// municipios_id of the first city of unit AUF whose column equals ADado (a-z upper-cased); 0 otherwise.
int LoadMunicipio(const std::string& AFieldName, const std::string& ADado, const std::string& AUF);
// PAISES_ID of the first country whose column equals ADado; else that of "BRASIL"; 0 when neither.
int LoadPais(const std::string& AFieldName, const std::string& ADado);
std::unique_ptr<TResultBusca> LoadNomePais(const std::string& _NomePais);

} // namespace trandor::client
