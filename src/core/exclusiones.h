#pragma once
// Shell patterns that leave entries out of a scan, as fnmatch reads them
// (`*`, `?` and `[…]` never match a `/`). A pattern is matched against the
// entry's name and against its path below the source folder ("a/b/c.tmp");
// one that ends in `/` matches folders only. A folder left out is not
// entered.
#include <string>
#include <vector>

class Exclusiones {
public:
    Exclusiones() = default;
    explicit Exclusiones(const std::vector<std::string>& patrones);

    bool vacia() const { return patrones_.empty(); }
    // Whether any pattern matches only against the path, not the name:
    // the walk makes the path text only then.
    bool usaRutas() const { return usaRutas_; }
    // ruta: the path below the source, or empty when no pattern needs it.
    bool excluye(const std::string& nombre, const std::string& ruta, bool esCarpeta) const;

private:
    struct Patron {
        std::string texto;
        bool soloCarpetas = false;
    };
    std::vector<Patron> patrones_;
    bool usaRutas_ = false;
};
