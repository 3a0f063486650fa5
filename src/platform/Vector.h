#pragma once

namespace cauldron {

// A point or size in two dimensions: world units for sprites, canvas pixels for the UI.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float k) const { return {x * k, y * k}; }
    bool operator==(const Vector2&) const = default;
};

// A point or size in three dimensions, the form the game's records use; z orders sprites.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator*(float k) const { return {x * k, y * k, z * k}; }
    bool operator==(const Vector3&) const = default;
    Vector2 xy() const { return {x, y}; }
};

}  // namespace cauldron
