#version 120
// Eroded: noise in model space, moved by the animated offset, eats the surface away.
uniform vec3 LightPosition;
uniform float Scale;
uniform vec3 Offset;
varying vec3 NoisePosition;
varying float LightIntensity;
void main() {
    vec3 eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    LightIntensity = 0.3 + 0.7 * abs(dot(normalize(LightPosition - eyePosition), normal));
    NoisePosition = vec3(gl_Vertex) * Scale + Offset;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
