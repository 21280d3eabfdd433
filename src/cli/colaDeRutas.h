#pragma once
// The paths a scan finds, handed as they come to the copy's threads, the
// files of one folder together: each thread that takes a folder's files
// opens that folder once, at the source and at the destination.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class ColaDeRutas {
public:
    // ruta: a file found, of that many bytes.
    void poner(std::string ruta, std::int64_t bytes);
    // The scan ended: after the paths put, there are no more.
    void terminar();
    // The next paths into rutas: the first waiting and those after it in
    // the same folder, while they are few and small (large files still go
    // to threads side by side). Waits for one while the scan goes on;
    // false after the last.
    bool tomar(std::vector<std::string>& rutas);
    // Waits for the first path or the end; false when no path came.
    bool hayAlguna();
    // Nobody takes paths any more: the scan may stop.
    void abandonar();
    bool abandonada() const;
    std::size_t puestas() const;

private:
    // A thread may take paths: a folder's files are all there, or enough
    // of them, or the scan ended.
    bool hayToma() const;

    struct Puesta {
        std::string ruta;
        std::size_t carpeta; // the length of its folder's part
        std::int64_t bytes;
    };
    // puesta lies in the folder that is the first carpeta characters of ruta.
    static bool mismaCarpeta(const Puesta& puesta, const std::string& ruta, std::size_t carpeta);
    mutable std::mutex mutex_;
    std::condition_variable llegada_;
    std::deque<Puesta> rutas_;
    std::int64_t bytesEnCola_ = 0;
    std::size_t tramos_ = 0; // runs of paths of one folder waiting
    std::size_t puestas_ = 0;
    bool terminada_ = false;
    std::atomic<bool> abandonada_ = false; // asked after every entry of the scan
};
