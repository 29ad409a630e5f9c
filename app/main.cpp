// Torque Trails: the executable registers the game with the engine and hands over its options.
#include <cstddef>  // defines __GLIBC__ where the C library is glibc
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "GameModule.hpp"
#include "ProgramText.hpp"
#include "app/Application.hpp"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures, tiles and SDL's scratch surfaces are large blocks made and freed as the camera
    // moves. From the heap, their pages would stay with the process once freed, pieced between
    // smaller blocks (and in one heap per worker thread); mapped each on its own, they are given
    // back whole when they go.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // One heap for every thread: the picture workers' own heaps each kept pages of their
    // rasterising for good, for a few allocations a frame that seldom meet on a lock.
    mallopt(M_ARENA_MAX, 1);
#endif
    engine::setProgramInfo(app::programInfo());
    game::registerGame();
    return engine::runApplication(argc, argv);
}
