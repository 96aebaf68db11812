// A date-time of a fiscal document together with the UTC offset it was
// written with ("-02:00"). A document read from another program keeps the
// offset it carried, and is written back with it; a date-time set by this
// program has no offset of its own and takes the one of the document's
// state when written.
#pragma once
#include <string>

#include "common/DateTime.h"

namespace fisc {

struct TDataHoraFuso {
    trandor::DateTime Valor;
    std::string Fuso;  // "±hh:mm" as read; empty: the state's offset

    TDataHoraFuso() = default;
    TDataHoraFuso(const trandor::DateTime& valor) : Valor(valor) {}  // NOLINT: a plain date-time converts
    TDataHoraFuso& operator=(const trandor::DateTime& valor)
    {
        Valor = valor;
        Fuso.clear();
        return *this;
    }
    operator const trandor::DateTime&() const { return Valor; }  // NOLINT
    double serial() const { return Valor.serial(); }
    // 30/12/1899 00:00 is "no date".
    bool Vazia() const { return Valor == trandor::DateTime{}; }

    bool operator==(const TDataHoraFuso&) const = default;
};

} // namespace fisc
