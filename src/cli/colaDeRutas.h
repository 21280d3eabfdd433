#pragma once
// The paths a scan finds, handed as they come to the copy's threads.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

class ColaDeRutas {
public:
    void poner(std::string ruta);
    // The scan ended: after the paths put, there are no more.
    void terminar();
    // The next path into ruta, waiting for it while the scan goes on; false
    // after the last.
    bool tomar(std::string& ruta);
    // Waits for the first path or the end; false when no path came.
    bool hayAlguna();
    // Nobody takes paths any more: the scan may stop.
    void abandonar();
    bool abandonada() const;
    std::size_t puestas() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable llegada_;
    std::deque<std::string> rutas_;
    std::size_t puestas_ = 0;
    bool terminada_ = false;
    std::atomic<bool> abandonada_ = false; // asked after every entry of the scan
};
