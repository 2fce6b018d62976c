/*
 * Prints the prefab built from a setup with five asset names filled in.
 */
#include <gtest/gtest.h>
#include "BikePrefab.h"
TEST(Dump, Prefab) { moto::test::BikeSetup s; s.seed="Fx/Seed"; s.boom="Fx/Boom"; s.skeleton="Anim/Rider"; s.animator="Anim/RiderStates"; s.engineClip="Sounds/bikeEngine"; printf("%s\n", moto::test::bikePrefab(s).dump(2).c_str()); }
