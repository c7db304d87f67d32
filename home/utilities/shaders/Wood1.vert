#version 120
// Wood without noise: rings around the model's z axis.
uniform vec3 LightPosition;
uniform float Scale;
varying vec3 ModelPosition;
varying float LightIntensity;
void main() {
    vec3 eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    LightIntensity = 0.3 + 0.7 * max(dot(normalize(LightPosition - eyePosition), normal), 0.0);
    ModelPosition = vec3(gl_Vertex) * Scale;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
