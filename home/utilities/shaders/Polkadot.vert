#version 120
// Polka dots in model space with diffuse and specular light.
uniform vec3 LightPosition;
uniform float SpecularContribution;
varying vec3 ModelPosition;
varying float LightIntensity;
void main() {
    vec3 eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec3 toLight = normalize(LightPosition - eyePosition);
    vec3 reflected = reflect(-toLight, normal);
    float diffuse = max(dot(toLight, normal), 0.0);
    float specular = diffuse > 0.0 ? pow(max(dot(reflected, normalize(-eyePosition)), 0.0), 16.0) : 0.0;
    LightIntensity = (1.0 - SpecularContribution) * diffuse + SpecularContribution * specular + 0.15;
    ModelPosition = vec3(gl_Vertex);
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
