#pragma once
// Whether open folders lie inside a given folder, by identity: each folder's
// ".." is followed up to that folder, to a folder where the question stops,
// or to the root of the file system. What is learned on the way is kept, so
// each folder is examined once however many ask about it.
#include "sistemaArchivos.h"

#include <map>
#include <optional>
#include <utility>

class DentroDeCarpeta {
public:
    // tope: a folder above which nothing is looked at.
    explicit DentroDeCarpeta(Identidad carpeta, std::optional<Identidad> tope = std::nullopt)
        : carpeta_(carpeta), tope_(tope)
    {
    }

    // The folder open at descriptor is the folder or lies inside it.
    bool contiene(int descriptor);

private:
    Identidad carpeta_;
    std::optional<Identidad> tope_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, bool> sabidas_;
};
