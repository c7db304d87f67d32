#version 120
// Brick or mortar by the position within the brick; every other row shifted by half a
// brick.
uniform vec3 BrickColor;
uniform vec3 MortarColor;
uniform vec2 BrickSize;
uniform vec2 BrickPct;
varying vec2 WallPosition;
varying float LightIntensity;
void main() {
    vec2 p = WallPosition / BrickSize;
    if (fract(p.y * 0.5) > 0.5) p.x += 0.5;
    vec2 within = step(fract(p), BrickPct);
    vec3 colour = mix(MortarColor, BrickColor, within.x * within.y);
    gl_FragColor = vec4(colour * LightIntensity, 1.0);
}
