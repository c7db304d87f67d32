#version 120
// Fragments away from the grid lines (Threshold wide in both directions of Scale cells
// per unit) are dropped.
uniform vec3 SurfaceColor;
uniform vec2 Scale;
uniform vec2 Threshold;
varying vec3 DiffuseColor;
varying vec3 SpecularColor;
varying vec2 GridPosition;
void main() {
    vec2 cell = fract(GridPosition * Scale);
    if (cell.x > Threshold.x && cell.y > Threshold.y) discard;
    gl_FragColor = vec4(SurfaceColor * DiffuseColor + SpecularColor, 1.0);
}
