/*
 * Builds the version attribute text of a document from its numeric layout version.
 */
#include "fiscal/cte/fdlCTe.h"

#include "fiscal/core/fdlVariante.h"

namespace fisc::cte {

std::string TInfCTe::VersaoStr() const
{
    // A version of 3 becomes "3.00", with a dot whatever the locale.
    const std::string v = versao <= 0 ? std::string("2.00") : FormatarDecimal(versao, 2, '.');
    return "versao=\"" + v + "\"";
}

} // namespace fisc::cte
