// The engine's fill orders that the filters use, as the values of its "use-context" argument,
// and the one each of Heal Selection's filling orders stands for.
#pragma once

enum EngineOrder {
  ORDER_RANDOM_WITHOUT_CONTEXT = 0,
  ORDER_RANDOM = 1,
  ORDER_INWARDS = 2,
  ORDER_OUTWARDS = 5,
};

// By Heal Selection's filling order: random, inwards from the edge, outwards from the centre.
inline constexpr EngineOrder heal_engine_orders[] = {ORDER_RANDOM, ORDER_INWARDS, ORDER_OUTWARDS};
