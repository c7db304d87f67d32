#version 120
// Clouds: noise in model space over a lit surface.
uniform vec3 LightPos;
uniform float Scale;
varying vec3 NoisePosition;
varying float LightIntensity;
void main() {
    vec3 eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    LightIntensity = 0.4 + 0.6 * max(dot(normalize(LightPos - eyePosition), normal), 0.0);
    NoisePosition = vec3(gl_Vertex) * Scale;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
