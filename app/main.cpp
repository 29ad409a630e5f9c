// Torque Trails: the executable registers the game with the engine and hands over its options.
#include "GameModule.hpp"
#include "app/Application.hpp"

int main(int argc, char** argv) {
    game::registerGame();
    return engine::runApplication(argc, argv);
}
