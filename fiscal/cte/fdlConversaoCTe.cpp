#include "fiscal/cte/fdlConversaoCTe.h"

#include <algorithm>
#include <cctype>

namespace fisc::cte {

namespace {

bool Igual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

template <class E, size_t N>
E DeTexto(bool& ok, std::string_view s, const std::string_view (&codigos)[N], const E (&membros)[N]) {
    ok = false;
    E r = membros[0];
    for (size_t i = 0; i < N; ++i)
        if (Igual(codigos[i], s)) {
            r = membros[i];
            ok = true;
        }
    return r;
}

} // namespace

std::string ModeloCTeToStr(TModeloCTe m) {
    switch (m) {
    case TModeloCTe::moCTe: return "57";
    case TModeloCTe::moCTeOS: return "67";
    case TModeloCTe::moGTVe: return "64";
    }
    return {};
}

TModeloCTe StrToModeloCTe(bool& ok, std::string_view s) {
    static const std::string_view codigos[] = {"57", "64", "67"};
    static const TModeloCTe membros[] = {TModeloCTe::moCTe, TModeloCTe::moGTVe, TModeloCTe::moCTeOS};
    return DeTexto(ok, s, codigos, membros);
}

std::string ModeloCTeToNome(TModeloCTe m) {
    switch (m) {
    case TModeloCTe::moCTe: return "CTe";
    case TModeloCTe::moCTeOS: return "CTeOS";
    case TModeloCTe::moGTVe: return "GTVe";
    }
    return {};
}

std::string VersaoCTeToStr(TVersaoCTe v) {
    switch (v) {
    case TVersaoCTe::ve200: return "2.00";
    case TVersaoCTe::ve300: return "3.00";
    case TVersaoCTe::ve400: return "4.00";
    }
    return {};
}

TVersaoCTe StrToVersaoCTe(bool& ok, std::string_view s) {
    static const std::string_view codigos[] = {"2.00", "3.00", "4.00"};
    static const TVersaoCTe membros[] = {TVersaoCTe::ve200, TVersaoCTe::ve300, TVersaoCTe::ve400};
    return DeTexto(ok, s, codigos, membros);
}

double VersaoCTeToDbl(TVersaoCTe v) {
    switch (v) {
    case TVersaoCTe::ve200: return 2.0;
    case TVersaoCTe::ve300: return 3.0;
    case TVersaoCTe::ve400: return 4.0;
    }
    return 0;
}

TVersaoCTe DblToVersaoCTe(bool& ok, double d) {
    ok = true;
    if (d == 2.0) return TVersaoCTe::ve200;
    if (d == 3.0) return TVersaoCTe::ve300;
    if (d == 4.0) return TVersaoCTe::ve400;
    ok = false;
    return TVersaoCTe::ve200;
}

} // namespace fisc::cte
