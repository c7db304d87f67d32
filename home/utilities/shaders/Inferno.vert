#version 120
// Inferno: flames that move along x with the animated offset.
uniform float Scale;
uniform float Offset;
varying vec3 NoisePosition;
varying float LightIntensity;
void main() {
    vec3 eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    LightIntensity = 0.5 + 0.5 * max(dot(normalize(vec3(0.0, 0.0, 4.0) - eyePosition), normal), 0.0);
    NoisePosition = vec3(gl_Vertex) * Scale + vec3(Offset, 0.0, 0.0);
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
