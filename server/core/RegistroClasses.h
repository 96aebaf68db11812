// The table of server classes published over REST and their methods.
//
// How classes and methods are registered
// --------------------------------------
// Every published class has one entry: its name, the name of the class it
// derives from ("TfServerMethods" for the area classes) and a factory that
// makes a new instance for each call. Methods are registered per class, from
// as many .cpp files as needed, by a static registrar object in each file:
//
//     // uSMClientes.cpp
//     static const trandor::server::RegistraClasse<TfSMClientes> classe("TfSMClientes");
//     static const trandor::server::RegistraMetodos<TfSMClientes> metodos("TfSMClientes", [](auto& m) {
//         m("Clientes", &TfSMClientes::Clientes);               // GET  …/TfSMClientes/Clientes/{AEmp_Cod}
//         m("UpdateClientes", &TfSMClientes::UpdateClientes);   // POST …/TfSMClientes/Clientes
//     });
//
// A method is a member function; its parameters come from the path segments
// in order (std::string, int, int64_t, bool, double, trandor::Currency, and
// trandor::Date / trandor::DateTime as day serials); a malformed one answers
// 400. Trailing arguments left out of the path take the empty value of their
// kind ("", 0, false, day 0), as the client's request layer sends the bare
// address when its key is empty or below 1. It answers std::string, an integer, bool, double, void
// (null), JsonText (a JSON text as it is), nlohmann json, or a
// platform::dataset::Dataset (the wire array). A method looked up on a class
// that does not have it is looked up on its base class, so every area class
// answers the inherited TfServerMethods methods. Class and method names are
// matched without regard to case; answers use the registered spelling.
//
// Methods that only read (lists, details, lookups, reports) are registered
// with m.leitura(…) instead of m(…): their call runs in a read-only
// transaction, which costs the engine less and refuses any write. Methods
// that never touch the database nor wait (EchoString, HoraServidor, …) are
// registered with m.imediato(…): the listener answers them on its event loop. A later
// registration of the same name (either kind) takes the earlier one's place.
//
// Registration order between files does not matter. A class may be entered
// first as "provisional" (the 55 area classes are, in uAreaClasses.cpp, so
// they answer their inherited methods before their own unit exists); the
// class's own RegistraClasse then takes its place.
//
// Static registrars live in static libraries: a program must link the
// library whole (the CMake target trandor_server_core_all does, with
// --whole-archive) or they are dropped.
#pragma once
#include "platform/dataset/Dataset.h"
#include "platform/rest/Dispatcher.h"

#include "common/Currency.h"
#include "common/DateTime.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace trandor::server {

class TfServerMethods;

// A JSON text a method answers as it is (a dataset array, an object, …).
struct JsonText {
    std::string text;
};

// A request the server refuses as bad input (answers 400 with the message).
class ErroRequisicao : public platform::rest::RestError {
public:
    explicit ErroRequisicao(const std::string& msg) : RestError(400, msg) {}
};

// One method: takes the instance and the decoded path arguments, answers the
// JSON texts of its result (then out parameters).
using FuncaoMetodo = std::function<std::vector<std::string>(TfServerMethods&, const std::vector<std::string>&)>;
using FabricaClasse = std::function<std::unique_ptr<TfServerMethods>()>;

struct InfoMetodo {
    std::string nome;
    FuncaoMetodo chamar;
    bool somenteLeitura = false;
    bool imediato = false;
};

struct InfoClasse {
    std::string nome;
    std::string base;                  // "" for TfServerMethods itself
    FabricaClasse criar;
    bool provisoria = false;
    std::map<std::string, InfoMetodo> metodos;   // key: folded name
};

class RegistroClasses {
public:
    static RegistroClasses& instancia();

    void registraClasse(std::string nome, std::string base, FabricaClasse fabrica, bool provisoria = false);
    void registraMetodo(std::string classe, std::string metodo, FuncaoMetodo funcao, bool somenteLeitura = false,
                        bool imediato = false);

    struct Resolucao {
        std::string classe;            // registered spelling
        std::string metodo;
        std::string comando;           // "Classe.Metodo"
        FabricaClasse criar;
        FuncaoMetodo chamar;
        bool somenteLeitura = false;
        bool imediato = false;
    };
    // nullopt when the class is not published or has no such method (own or inherited).
    std::optional<Resolucao> resolve(std::string_view classe, std::string_view metodo) const;
    // True when the method (own or inherited) was registered as immediate.
    bool imediato(std::string_view classe, std::string_view metodo) const;

    std::vector<std::string> classes() const;   // published classes, registered spelling
    // The methods a class publishes itself (not those of its base), registered spelling.
    std::vector<InfoMetodo> metodos(std::string_view classe) const;
    bool publicada(std::string_view classe) const;

private:
    static std::string dobra(std::string_view s);
    // Registrations take it whole; every call's look-up shares it.
    mutable std::shared_mutex mutex_;
    std::map<std::string, InfoClasse> classes_;   // key: folded name
};

namespace detail {

[[noreturn]] void argumentoInvalido(std::size_t posicao, const std::string& texto, const char* tipo);

int64_t argInteiro(const std::string& s, std::size_t pos);
bool argBooleano(const std::string& s, std::size_t pos);
double argReal(const std::string& s, std::size_t pos);
trandor::Currency argMoeda(const std::string& s, std::size_t pos);
trandor::Date argData(const std::string& s, std::size_t pos);
trandor::DateTime argDataHora(const std::string& s, std::size_t pos);

template <class T>
T converte(const std::vector<std::string>& args, std::size_t pos)
{
    if (pos >= args.size())
        return T{};
    const std::string& s = args[pos];
    if constexpr (std::is_same_v<T, std::string>)
        return s;
    else if constexpr (std::is_same_v<T, bool>)
        return argBooleano(s, pos);
    else if constexpr (std::is_integral_v<T>) {
        int64_t v = argInteiro(s, pos);
        if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            v > static_cast<int64_t>(std::numeric_limits<T>::max()))
            argumentoInvalido(pos, s, "inteiro");
        return static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(argReal(s, pos));
    else if constexpr (std::is_same_v<T, trandor::Currency>)
        return argMoeda(s, pos);
    else if constexpr (std::is_same_v<T, trandor::Date>)
        return argData(s, pos);
    else if constexpr (std::is_same_v<T, trandor::DateTime>)
        return argDataHora(s, pos);
    else
        static_assert(sizeof(T) == 0, "tipo de parâmetro não suportado");
}

std::string paraJson(const std::string& v);
std::string paraJson(const char* v);
std::string paraJson(bool v);
std::string paraJson(int64_t v);
std::string paraJson(double v);
std::string paraJson(const JsonText& v);
std::string paraJson(JsonText&& v);   // the text itself, not a copy
std::string paraJson(const nlohmann::json& v);
std::string paraJson(const nlohmann::ordered_json& v);
std::string paraJson(platform::dataset::Dataset& v);
std::string paraJson(platform::dataset::Dataset&& v);   // the rows are freed once written

template <class R>
std::string resultado(R&& r)
{
    using D = std::decay_t<R>;
    if constexpr (std::is_same_v<D, bool>)
        return paraJson(static_cast<bool>(r));
    else if constexpr (std::is_integral_v<D>)
        return paraJson(static_cast<int64_t>(r));
    else if constexpr (std::is_floating_point_v<D>)
        return paraJson(static_cast<double>(r));
    else
        return paraJson(std::forward<R>(r));
}

template <class C, class M, std::size_t... I, class... A>
std::vector<std::string> chama(C& obj, M m, const std::vector<std::string>& args, std::index_sequence<I...>,
                               std::tuple<A...>*)
{
    std::tuple<std::decay_t<A>...> valores{converte<std::decay_t<A>>(args, I)...};
    using R = decltype((obj.*m)(std::get<I>(valores)...));
    if constexpr (std::is_void_v<R>) {
        (obj.*m)(std::get<I>(valores)...);
        return {"null"};
    } else {
        auto r = (obj.*m)(std::get<I>(valores)...);
        std::vector<std::string> textos;
        textos.push_back(resultado(std::move(r)));
        return textos;
    }
}

// The member's own class K is what the instance is cast to, so a method of
// a base class can be registered on a derived one too.
template <class K, class R, class... A>
FuncaoMetodo fazMetodo(R (K::*m)(A...))
{
    return [m](TfServerMethods& base, const std::vector<std::string>& args) {
        K& obj = dynamic_cast<K&>(base);
        return chama(obj, m, args, std::index_sequence_for<A...>{}, static_cast<std::tuple<A...>*>(nullptr));
    };
}

template <class K, class R, class... A>
FuncaoMetodo fazMetodo(R (K::*m)(A...) const)
{
    return [m](TfServerMethods& base, const std::vector<std::string>& args) {
        K& obj = dynamic_cast<K&>(base);
        return chama(obj, m, args, std::index_sequence_for<A...>{}, static_cast<std::tuple<A...>*>(nullptr));
    };
}

} // namespace detail

// Publishes class C under `nome`, derived from `base`.
template <class C>
struct RegistraClasse {
    explicit RegistraClasse(std::string nome, std::string base = "TfServerMethods", bool provisoria = false)
    {
        RegistroClasses::instancia().registraClasse(
            std::move(nome), std::move(base), [] { return std::unique_ptr<TfServerMethods>(new C()); }, provisoria);
    }
};

// Registers methods of class C (see the top of this header).
template <class C>
class RegistraMetodos {
public:
    template <class F>
    RegistraMetodos(std::string classe, F&& definicao) : classe_(std::move(classe))
    {
        definicao(*this);
    }
    template <class M>
    RegistraMetodos& operator()(std::string nome, M metodo)
    {
        RegistroClasses::instancia().registraMetodo(classe_, std::move(nome), detail::fazMetodo(metodo));
        return *this;
    }
    // A method that only reads.
    template <class M>
    RegistraMetodos& leitura(std::string nome, M metodo)
    {
        RegistroClasses::instancia().registraMetodo(classe_, std::move(nome), detail::fazMetodo(metodo), true);
        return *this;
    }
    // A method that neither touches the database nor waits for anything (an
    // echo, the server's clock): answered on the listener's event loop, with
    // no hand-over to a worker.
    template <class M>
    RegistraMetodos& imediato(std::string nome, M metodo)
    {
        RegistroClasses::instancia().registraMetodo(classe_, std::move(nome), detail::fazMetodo(metodo), false, true);
        return *this;
    }

private:
    std::string classe_;
};

} // namespace trandor::server
