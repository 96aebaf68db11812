// The enumerations of the insurer endorsement and their conversions.
#pragma once
#include <string>

namespace fisc::ane {

enum class TSeguradora { tsATM, tsELT };
enum class TTipoDoc { tdNFe, tdCTe, tdMDFe, tdAddBackMail };
enum class TVersaoANe { ve200 };
enum class TLayOutANe { LayANeAverbacao, LayANeRetAverbacao };
enum class TStatusFiscANe { stANeIdle, stANeAverbacao, stANeRetAverbacao, stANeEmail, stANeEnvioWebService };

// Service key name of a layout in the services table.
std::string LayOutANeToServico(TLayOutANe l);
// 2.00 for ve200.
double VersaoANeToNumero(TVersaoANe v);
// "ATM" / "ELT": the insurer layout in the place of the state in the services table.
std::string SeguradoraToStr(TSeguradora s);

} // namespace fisc::ane
